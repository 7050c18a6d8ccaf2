#pragma once

#include "platform/audio_graph.h"

namespace Skorvan {

// The audio graph on Qt Multimedia. Each graph runs a thread of its own with an event loop, on
// which a QAudioSink on the default output device pulls float samples from the frame input node
// through a small resampler for the speed factor; frame-completed notifications come from there.
// Without an application object or an output device, creation fails with the matching status.
class qt_audio_graph_factory final : public audio_graph_factory {
public:
    audio_graph_creation create_graph(const audio_graph_settings& settings) override;
};

}  // namespace Skorvan
