#pragma once

// A media type service for headless tests: it knows the first bytes of the few formats the tests
// write (PNG, JPEG, GIF, MP3 with an ID3 tag, MP4) and calls everything else
// "application/octet-stream", as the real MIME database does for unknown content.

#include "platform/media_type_service.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Skorvan::testing {

class sniffing_media_type_service final : public media_type_service {
public:
    std::string content_type_of(std::span<const std::uint8_t> head) override
    {
        ++calls;
        struct magic {
            std::size_t offset;
            std::string_view bytes;
            const char* type;
        };
        static constexpr std::array<magic, 5> known{{
            {0, "\x89PNG\r\n\x1a\n", "image/png"},
            {0, "\xFF\xD8\xFF", "image/jpeg"},
            {0, "GIF8", "image/gif"},
            {0, "ID3", "audio/mpeg"},
            {4, "ftyp", "video/mp4"},
        }};
        for (const auto& m : known) {
            if (head.size() >= m.offset + m.bytes.size() &&
                std::equal(m.bytes.begin(), m.bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(m.offset),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; })) {
                return m.type;
            }
        }
        return "application/octet-stream";
    }

    int calls = 0;
};

// First bytes of each kind, for test files.
inline const std::string png_bytes{"\x89PNG\r\n\x1a\n-a-picture-", 19};
inline const std::string mp3_bytes{"ID3\x03\x00-a-song-", 13};
inline const std::string mp4_bytes{std::string("\x00\x00\x00\x18", 4) + "ftypmp42-a-film-"};

}  // namespace Skorvan::testing
