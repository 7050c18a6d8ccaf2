#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace Skorvan {

// A file read a piece at a time into the caller's buffer, for work that can go on while the file
// is read: a large show's file is then never held whole in memory beside what is made of it.
class file_piece_reader {
public:
    // Opens `path` read-only; a missing file, or one that is not a regular file, is not open.
    explicit file_piece_reader(const std::filesystem::path& path);
    ~file_piece_reader();
    file_piece_reader(const file_piece_reader&) = delete;
    file_piece_reader& operator=(const file_piece_reader&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // The file's size when it was opened; it may still grow or shrink while it is read.
    std::size_t size_when_opened() const { return size_; }

    // The next piece, which fills `buffer` unless the file ends first; an empty piece at the end,
    // none when the file is not open or a read failed.
    std::optional<std::span<const std::uint8_t>> next(std::span<std::uint8_t> buffer);

private:
    int fd_ = -1;
    std::size_t size_ = 0;
};

}  // namespace Skorvan
