#pragma once

// Tells a file's kind from its content, so a picture renamed to ".mp4" is still a picture. The Qt
// implementation reads the shared MIME database; tests pass a small sniffer.

#include <cstdint>
#include <span>
#include <string>

namespace Skorvan {

class media_type_service {
public:
    virtual ~media_type_service() = default;

    // The MIME type ("image/png", "video/mp4") of a file that begins with `head`;
    // "application/octet-stream" when the content says nothing known.
    virtual std::string content_type_of(std::span<const std::uint8_t> head) = 0;
};

}  // namespace Skorvan
