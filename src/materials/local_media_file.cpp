#include "materials/local_media_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Skorvan {

std::optional<local_media_file> local_media_file::open(const std::filesystem::path& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    local_media_file file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        // A fifo or a device would block or never end.
        why = "not a regular file";
        return std::nullopt;
    }
    if (!file.read_more(file.head_, head_size)) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    return file;
}

local_media_file::local_media_file(local_media_file&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), head_(std::move(other.head_)), ended_(other.ended_)
{
}

local_media_file& local_media_file::operator=(local_media_file&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        head_ = std::move(other.head_);
        ended_ = other.ended_;
    }
    return *this;
}

local_media_file::~local_media_file()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool local_media_file::read_more(std::vector<std::uint8_t>& into, std::size_t limit)
{
    std::uint8_t buffer[16 * 1024];
    while (into.size() < limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit - into.size());
        const ssize_t got = ::read(fd_, buffer, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            ended_ = true;
            return true;
        }
        into.insert(into.end(), buffer, buffer + got);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> local_media_file::read_all(std::size_t max_bytes)
{
    std::vector<std::uint8_t> content = head_;
    if (content.size() > max_bytes) {
        return std::nullopt;
    }
    if (!ended_) {
        // One byte past the cap tells a file of exactly the cap from a longer one.
        if (!read_more(content, max_bytes + 1) || content.size() > max_bytes) {
            return std::nullopt;
        }
    }
    return content;
}

}  // namespace Skorvan
