#include "model/atomic_file.h"

#include "model/file_piece_reader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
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
constexpr std::string_view temporary_marker = ".tmp-";
constexpr std::size_t max_pid_digits = 9;

// Temporaries this process made are newer than this; an older one was left by a process that
// ended in the middle of a save. File times come from the kernel's coarse clock, which lags this
// clock by up to a tick, so a file written just after start can read as older than the start:
// the cut-off keeps a margin well above that.
constexpr auto leftover_margin = std::chrono::seconds(2);
const std::filesystem::file_time_type leftovers_before = std::filesystem::file_time_type::clock::now() - leftover_margin;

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
    int release() { return std::exchange(fd_, -1); }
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

// Written a megabyte at a time, each piece's write to the disk started at once (only started: the
// sync after the last piece is what makes the file safe), so the disk works while the rest is
// still being copied in rather than all of it waiting for the sync.
constexpr std::size_t write_piece_bytes = std::size_t{1} << 20;

// `written_before` is where `content` starts in the file, and is moved past it.
bool write_all(int fd, std::span<const std::uint8_t> content, std::int64_t& written_before)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), std::min(content.size(), write_piece_bytes));
        if (written > 0) {
            ::sync_file_range(fd, written_before, written, SYNC_FILE_RANGE_WRITE);
            written_before += written;
        }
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

std::filesystem::path folder_of(const std::filesystem::path& file)
{
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

bool sync_folder(const std::filesystem::path& folder)
{
    file_descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

// A write past the file-size limit would raise SIGXFSZ, whose default ends the process and
// leaves the temporary behind; ignored, the write fails with EFBIG and the save reports it.
void ignore_file_size_signal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    });
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
}

// The process id in a temporary's name ".<file>.tmp-<pid>-<count>-<attempt>", none for a name of
// any other shape.
std::optional<pid_t> temporary_owner(std::string_view name)
{
    const std::size_t marker = name.rfind(temporary_marker);
    if (!name.starts_with('.') || marker == std::string_view::npos || marker < 2) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(marker + temporary_marker.size());
    const std::size_t first = rest.find('-');
    const std::size_t second = first == std::string_view::npos ? first : rest.find('-', first + 1);
    if (second == std::string_view::npos || !all_digits(rest.substr(0, first)) ||
        !all_digits(rest.substr(first + 1, second - first - 1)) || !all_digits(rest.substr(second + 1)) ||
        first > max_pid_digits) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::atol(std::string(rest.substr(0, first)).c_str()));
}

bool process_running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes the temporaries that saves of an ended process left in `folder`: of our name shape,
// older than this process, and named for a process id that is ours (reused) or no longer runs.
// A temporary of another running copy of the application is left to it.
void remove_leftover_temporaries(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto owner = temporary_owner(entry->path().filename().native());
        if (!owner || !entry->is_regular_file(error)) {
            continue;
        }
        const auto written = entry->last_write_time(error);
        if (!error && written < leftovers_before && (*owner == ::getpid() || !process_running(*owner))) {
            std::filesystem::remove(entry->path(), error);
        }
        error.clear();
    }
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

}  // namespace

bool atomic_file::replace(const std::filesystem::path& target, std::span<const std::uint8_t> content,
                          std::optional<std::filesystem::perms> mode)
{
    replacement file(target, mode);
    return file.write(content) && file.commit();
}

atomic_file::replacement::replacement(const std::filesystem::path& target, std::optional<std::filesystem::perms> mode)
    : target_(target)
{
    if (target.filename().empty() || injected_failure(file_write_step::create_temporary)) {
        failed_ = true;
        return;
    }
    ignore_file_size_signal();
    remove_leftover_temporaries(folder_of(target));
    auto [fd, temporary] = create_temporary(target, mode);
    failed_ = !fd.valid();
    fd_ = fd.release();
    temporary_ = std::move(temporary);
}

atomic_file::replacement::~replacement()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

bool atomic_file::replacement::write(std::span<const std::uint8_t> piece)
{
    if (failed_ || committed_) {
        return false;
    }
    if (!std::exchange(write_step_asked_, true) && injected_failure(file_write_step::write)) {
        write_all(fd_, piece.first(piece.size() / 2), written_);
        failed_ = true;
        return false;
    }
    failed_ = !write_all(fd_, piece, written_);
    return !failed_;
}

bool atomic_file::replacement::written_and_synced()
{
    if (failed_ || (!std::exchange(write_step_asked_, true) && injected_failure(file_write_step::write)) ||
        injected_failure(file_write_step::sync_file) || ::fsync(fd_) != 0) {
        return false;
    }
    return ::close(std::exchange(fd_, -1)) == 0;
}

bool atomic_file::replacement::commit()
{
    if (committed_) {
        return false;
    }
    if (!written_and_synced() || injected_failure(file_write_step::rename) ||
        ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
        return false;
    }
    committed_ = true;
    return !injected_failure(file_write_step::sync_folder) && sync_folder(folder_of(target_));
}

bool atomic_file::replace(const std::filesystem::path& target, std::string_view content,
                          std::optional<std::filesystem::perms> mode)
{
    return replace(target, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), mode);
}

std::optional<std::vector<std::uint8_t>> atomic_file::read(const std::filesystem::path& path)
{
    file_piece_reader file(path);
    if (!file.is_open()) {
        return std::nullopt;
    }
    // Read straight into the buffer, sized for the file and grown should the file grow while
    // it is read; one spare byte makes the read that finds the end need no growth.
    std::vector<std::uint8_t> bytes(file.size_when_opened() + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const auto piece = file.next(std::span(bytes).subspan(filled));
        if (!piece) {
            return std::nullopt;
        }
        if (piece->empty()) {
            bytes.resize(filled);
            return bytes;
        }
        filled += piece->size();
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
