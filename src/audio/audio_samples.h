#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan {

// One channel of show audio as 16-bit samples. Shared and never changed once loaded, so the
// timeline, the exports and a playing preview can hold the same samples without copying them.
using audio_sample_array = std::shared_ptr<const std::vector<std::int16_t>>;

}  // namespace Skorvan
