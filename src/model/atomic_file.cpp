#include "model/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Skorvan {
namespace {

// How many temporary names are tried before giving up.
constexpr int temporary_name_attempts = 16;

std::mutex fault_mutex;  // guards installed_fault
std::function<bool(file_write_step)> installed_fault;

bool injected_failure(file_write_step step)
{
    std::lock_guard lock(fault_mutex);
    return installed_fault && installed_fault(step);
}

// Owns one open descriptor.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    file_descriptor(file_descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    file_descriptor& operator=(file_descriptor&&) = delete;
    ~file_descriptor() { close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close()
    {
        if (fd_ < 0) {
            return true;
        }
        return ::close(std::exchange(fd_, -1)) == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, std::span<const std::uint8_t> content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content = content.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool sync_folder(const std::filesystem::path& folder)
{
    file_descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

std::filesystem::path temporary_name(const std::filesystem::path& target, int attempt)
{
    static std::atomic<unsigned> counter{0};
    std::string name(".");
    name.append(target.filename().string());
    name.append(".tmp-");
    name.append(std::to_string(::getpid()));
    name.push_back('-');
    name.append(std::to_string(counter++));
    name.push_back('-');
    name.append(std::to_string(attempt));
    return target.parent_path() / name;
}

// Opens a new temporary file beside `target`, with `mode` when given, else with the target's
// permissions when it exists. A given mode is set again after the open, so the process's umask
// cannot leave it wider or narrower than asked.
std::pair<file_descriptor, std::filesystem::path> create_temporary(const std::filesystem::path& target,
                                                                   std::optional<std::filesystem::perms> wanted)
{
    mode_t mode = 0666;
    struct stat existing {};
    if (wanted) {
        mode = static_cast<mode_t>(*wanted & std::filesystem::perms::mask);
    } else if (::stat(target.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    }
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        auto path = temporary_name(target, attempt);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, wanted ? (mode & 0700) : mode);
        if (fd >= 0) {
            if (wanted && ::fchmod(fd, mode) != 0) {
                ::close(fd);
                ::unlink(path.c_str());
                break;
            }
            return {file_descriptor(fd), std::move(path)};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {file_descriptor(-1), std::filesystem::path()};
}

bool write_and_sync(file_descriptor& fd, std::span<const std::uint8_t> content)
{
    if (injected_failure(file_write_step::write)) {
        write_all(fd.get(), content.first(content.size() / 2));
        return false;
    }
    if (!write_all(fd.get(), content)) {
        return false;
    }
    if (injected_failure(file_write_step::sync_file) || ::fsync(fd.get()) != 0) {
        return false;
    }
    return fd.close();
}

}  // namespace

bool atomic_file::replace(const std::filesystem::path& target, std::span<const std::uint8_t> content,
                          std::optional<std::filesystem::perms> mode)
{
    if (target.filename().empty() || injected_failure(file_write_step::create_temporary)) {
        return false;
    }
    auto [fd, temporary] = create_temporary(target, mode);
    if (!fd.valid()) {
        return false;
    }
    if (!write_and_sync(fd, content) || injected_failure(file_write_step::rename) ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        fd.close();
        ::unlink(temporary.c_str());
        return false;
    }
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    return !injected_failure(file_write_step::sync_folder) && sync_folder(folder);
}

bool atomic_file::replace(const std::filesystem::path& target, std::string_view content,
                          std::optional<std::filesystem::perms> mode)
{
    return replace(target, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), mode);
}

std::optional<std::vector<std::uint8_t>> atomic_file::read(const std::filesystem::path& path)
{
    file_descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

scoped_file_write_fault::scoped_file_write_fault(std::function<bool(file_write_step)> fails)
{
    std::lock_guard lock(fault_mutex);
    installed_fault = std::move(fails);
}

scoped_file_write_fault::~scoped_file_write_fault()
{
    std::lock_guard lock(fault_mutex);
    installed_fault = nullptr;
}

}  // namespace Skorvan
