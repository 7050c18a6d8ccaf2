#pragma once

#include <cstdint>

namespace Skorvan {

// The layout of a timecode audio export.
enum timecode_options : std::int32_t {
    TIMECODE_OPTION_MONO = 0,        // one file: the merged show audio, then the timecode
    TIMECODE_OPTION_NONE = 1,        // one file: the timecode alone
    TIMECODE_OPTION_MULTI = 2,       // one file: every show-audio channel, then the timecode
    TIMECODE_OPTION_MULTI_MONO = 3,  // one mono file per show-audio channel and one for the timecode
};

}  // namespace Skorvan
