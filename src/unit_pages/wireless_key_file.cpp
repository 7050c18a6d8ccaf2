/*
 * Reads and saves a radio key as a bare file of raw bytes. Reading goes through a local buffer
 * that is copied to the caller's span only once the length has proved right, and that is wiped
 * whatever the outcome. Saving passes the bytes to an atomic replace with owner-only permissions.
 */
#include "unit_pages/wireless_key_file.h"

#include "model/atomic_file.h"
#include "unit_pages/secret_buffer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Skorvan {

namespace {

// Reads up to `buffer.size()` bytes; the count read, or -1 on an error.
ssize_t read_up_to(int fd, std::span<std::uint8_t> buffer)
{
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            // A signal interrupted the call before any byte arrived, so asking again loses
            // nothing.
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

wireless_key_file::read_status wireless_key_file::read(const std::filesystem::path& file, std::span<std::uint8_t, key_length> out)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return read_status::unreadable;
    }
    struct stat info {};
    // Checked on the open descriptor, so the answer concerns the very file being read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return read_status::unreadable;
    }
    // One byte more than a key tells a longer file from a key, whatever its size claims.
    std::array<std::uint8_t, key_length + 1> buffer{};
    const ssize_t got = read_up_to(fd, buffer);
    ::close(fd);
    read_status status = read_status::read;
    if (got < 0) {
        status = read_status::unreadable;
    } else if (static_cast<std::size_t>(got) != key_length) {
        // A 15-byte file gives 15 and a longer one stops at 17; `out` stays untouched.
        status = read_status::wrong_size;
    } else {
        std::copy_n(buffer.begin(), key_length, out.begin());
    }
    wipe_secret(buffer);
    return status;
}

bool wireless_key_file::write(const std::filesystem::path& file, std::span<const std::uint8_t> key_bytes)
{
    return atomic_file::replace(file, key_bytes, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace Skorvan
