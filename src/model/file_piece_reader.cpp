/*
 * Reads a regular file in pieces, calling read until the caller's buffer is full or the file ends.
 */
#include "model/file_piece_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Skorvan {

file_piece_reader::file_piece_reader(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    struct stat info {};
    // A directory also opens read-only without an error, so the type is checked here.
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) {
        size_ = static_cast<std::size_t>(info.st_size);
    }
}

file_piece_reader::~file_piece_reader()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::span<const std::uint8_t>> file_piece_reader::next(std::span<std::uint8_t> buffer)
{
    if (fd_ < 0) {
        return std::nullopt;
    }
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Bytes already read in this call are not handed out, though the file offset has moved
            // past them.
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    // With a 4-byte buffer, a 10-byte file gives pieces of 4, 4, 2 and 0 bytes.
    return std::span<const std::uint8_t>(buffer.first(filled));
}

}  // namespace Skorvan
