#pragma once

#include <cstddef>
#include <string>

namespace Skorvan {

// A save or load keeps its text buffers for the thread's next one up to this size: a large
// show's text is megabytes, and pages fresh from the system cost it more than the work on them.
// A larger buffer is let go, so one very large show is not held for good.
inline constexpr std::size_t kept_buffer_bytes = std::size_t{32} << 20;

// Empties `buffer`, keeping its room unless it is over kept_buffer_bytes.
inline void empty_keeping_room(std::string& buffer)
{
    if (buffer.capacity() > kept_buffer_bytes) {
        std::string().swap(buffer);
    } else {
        buffer.clear();
    }
}

}  // namespace Skorvan
