#pragma once

// A private PulseAudio sound server with one null sink, "out", at 48000 frames per second, and a
// recorder of what reaches that sink (its monitor), so sound output is checked by listening to
// it. Both run as ordinary child processes in a temporary folder and are stopped by their process
// ids. Clients of this process find the server through PULSE_SERVER, set while the server runs.

#include "support/temporary_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Skorvan::testing {

namespace sound_server_detail {

using namespace std::chrono_literals;

// Starts `arguments` (found on PATH) with stdout and stderr in `output` and, when given, an
// environment of its own; 0 when it could not start.
inline pid_t spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                   const std::vector<std::string>* environment = nullptr)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment != nullptr) {
        for (const auto& entry : *environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
    }
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? pid : 0;
}

// Asks `pid` to end, and kills it when it has not within a few seconds.
inline void stop_process(pid_t pid)
{
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

inline bool exited(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }

inline bool accepts_connections(const std::filesystem::path& socket_path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof(address.sun_path) - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

inline std::string file_text(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace sound_server_detail

class sound_server {
public:
    static constexpr std::int32_t frames_per_second = 48000;
    static constexpr std::int32_t channels = 2;

    sound_server()
    {
        using namespace sound_server_detail;
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            if (text.rfind("XDG_RUNTIME_DIR=", 0) != 0 && text.rfind("HOME=", 0) != 0 && text.rfind("PULSE_", 0) != 0) {
                environment.push_back(text);
            }
        }
        environment.push_back("XDG_RUNTIME_DIR=" + folder_.path().string());
        environment.push_back("HOME=" + folder_.path().string());
        pid_ = spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--load=module-null-sink sink_name=out rate=" + std::to_string(frames_per_second),
                      "--load=module-native-protocol-unix"},
                     log_file(), &environment);
        if (pid_ == 0) {
            failure_ = "the pulseaudio program could not be started";
            return;
        }
        const auto socket_path = folder_ / "pulse" / "native";
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!accepts_connections(socket_path)) {
            if (exited(pid_)) {
                pid_ = 0;
                failure_ = "the sound server ended at its start: " + file_text(log_file());
                return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                failure_ = "the sound server took no connection within 10 s: " + file_text(log_file());
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        address_ = "unix:" + socket_path.string();
        environment_.emplace("PULSE_SERVER", address_);
    }

    sound_server(const sound_server&) = delete;
    sound_server& operator=(const sound_server&) = delete;
    ~sound_server()
    {
        environment_.reset();
        sound_server_detail::stop_process(pid_);
    }

    bool running() const { return !address_.empty(); }
    // Why the server is not running.
    const std::string& failure() const { return failure_; }
    const std::string& address() const { return address_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    std::filesystem::path log_file() const { return folder_ / "server.log"; }

    temporary_folder folder_;
    pid_t pid_ = 0;
    std::string failure_;
    std::string address_;
    std::optional<scoped_environment> environment_;
};

// What reaches the server's sink, as interleaved 16-bit stereo at 48000 frames per second, from
// start() to stop(), and when the sink heard it. The recorder's file is watched as it grows: a
// frame is in the file only once the sink has rendered it, so the earliest of (time seen less the
// frames before it) over every look bounds when the first frame was heard. The null sink renders
// up to one recorder latency ahead of its clock, so that bound may be as much early.
class sink_recording {
public:
    explicit sink_recording(const sound_server& server) : server_(server), file_(server.folder() / "recording.raw") {}
    sink_recording(const sink_recording&) = delete;
    sink_recording& operator=(const sink_recording&) = delete;
    ~sink_recording()
    {
        watcher_ = {};
        sound_server_detail::stop_process(pid_);
    }

    // Short, as it bounds how early first_frame_heard() may be.
    static constexpr int latency_milliseconds = 5;

    // True once the recorder delivers: a null sink's monitor streams silence while nothing plays.
    bool start()
    {
        using namespace sound_server_detail;
        pid_ = spawn({"parec", "--server=" + server_.address(), "--device=out.monitor", "--raw", "--format=s16le",
                      "--rate=" + std::to_string(sound_server::frames_per_second),
                      "--channels=" + std::to_string(sound_server::channels),
                      "--latency-msec=" + std::to_string(latency_milliseconds)},
                     file_);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (pid_ != 0 && !exited(pid_)) {
            std::error_code ignored;
            if (std::filesystem::file_size(file_, ignored) > 0 && !ignored) {
                watcher_ = std::jthread([this](const std::stop_token& stop) { watch(stop); });
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Ends the recorder and returns every sample it recorded.
    std::vector<std::int16_t> stop()
    {
        watcher_ = {};
        sound_server_detail::stop_process(pid_);
        pid_ = 0;
        std::ifstream in(file_, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
        return samples;
    }

    // When the sink heard the recording's first frame; none before the file was seen to grow.
    std::optional<std::chrono::steady_clock::time_point> first_frame_heard() const
    {
        const std::lock_guard lock(mutex_);
        return first_frame_heard_;
    }

private:
    using seconds = std::chrono::duration<double>;
    static constexpr std::uintmax_t bytes_per_frame = sound_server::channels * sizeof(std::int16_t);

    void watch(const std::stop_token& stop)
    {
        std::uintmax_t last_size = 0;
        while (!stop.stop_requested()) {
            std::error_code failed;
            const std::uintmax_t size = std::filesystem::file_size(file_, failed);
            const auto seen = std::chrono::steady_clock::now();
            if (!failed && size != last_size) {
                last_size = size;
                const auto before = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    seconds(static_cast<double>(size / bytes_per_frame) / sound_server::frames_per_second));
                const std::lock_guard lock(mutex_);
                if (!first_frame_heard_ || seen - before < *first_frame_heard_) {
                    first_frame_heard_ = seen - before;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const sound_server& server_;
    std::filesystem::path file_;
    pid_t pid_ = 0;
    mutable std::mutex mutex_;  // guards first_frame_heard_
    std::optional<std::chrono::steady_clock::time_point> first_frame_heard_;
    std::jthread watcher_;  // last: stopped before the fields it reads go
};

}  // namespace Skorvan::testing
