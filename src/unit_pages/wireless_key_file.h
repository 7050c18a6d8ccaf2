#pragma once

// The wireless key file ".skk": exactly the 16 raw bytes of a radio network key, nothing else.
// A file of any other size is refused without reading more than one byte past the key; saved
// files are replaced atomically and readable by their owner only, also over an older file.

#include <cstdint>
#include <filesystem>
#include <span>

namespace Skorvan {

class wireless_key_file {
public:
    static constexpr std::size_t key_length = 16;
    enum class read_status { read, wrong_size, unreadable };

    // `out` holds the key only when the status is `read`; the caller wipes it after use.
    static read_status read(const std::filesystem::path& file, std::span<std::uint8_t, key_length> out);
    static bool write(const std::filesystem::path& file, std::span<const std::uint8_t> key_bytes);
};

}  // namespace Skorvan
