#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

// A stored or picked media file: a regular file opened read-only, its first bytes read at once so
// its kind can be told from its content.
class local_media_file {
public:
    // Bytes enough for every content rule of the MIME database.
    static constexpr std::size_t head_size = 64U * 1024U;

    // None with `why` when the path names no regular file that opens for reading.
    static std::optional<local_media_file> open(const std::filesystem::path& path, std::string& why);

    local_media_file(local_media_file&& other) noexcept;
    local_media_file& operator=(local_media_file&& other) noexcept;
    local_media_file(const local_media_file&) = delete;
    local_media_file& operator=(const local_media_file&) = delete;
    ~local_media_file();

    const std::vector<std::uint8_t>& head() const { return head_; }
    // The whole content; none when it is longer than `max_bytes` or a read fails.
    std::optional<std::vector<std::uint8_t>> read_all(std::size_t max_bytes);

private:
    explicit local_media_file(int fd) : fd_(fd) {}
    bool read_more(std::vector<std::uint8_t>& into, std::size_t limit);

    int fd_ = -1;
    std::vector<std::uint8_t> head_;
    bool ended_ = false;  // the head holds the whole file
};

}  // namespace Skorvan
