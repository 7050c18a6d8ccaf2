#pragma once

#include <string>
#include <string_view>

namespace Skorvan {

// How the materials page tells its media and link texts apart and writes them to the log.
class web_address_text {
public:
    // "http://" or "https://" in any letter case, followed by something.
    static bool is_web_address(std::string_view text);
    // A full local file path.
    static bool is_absolute_path(std::string_view text);
    // A non-empty text of letters, digits, '-' and '_': all a video id of the service holds.
    static bool is_plain_video_id(std::string_view text);
    // The address without user info, query or fragment, which may hold passwords and keys; any
    // other text unchanged.
    static std::string for_log(std::string_view text);
};

}  // namespace Skorvan
