// What loading show audio costs: the peak resident memory and the CPU time of one waveform load,
// each in a fresh process, beside the ffmpeg tool decoding the same file to the same 16-bit
// stereo at 48000 frames per second in the same run. Five minutes at 44100 and 48000 Hz, and
// thirty minutes at 44100 Hz.
//
// Counters, each the mean over the iterations:
//   cpu_s, ffmpeg_cpu_s      CPU time (user and system, every thread) of the load, and of the tool
//                            from its start to its exit
//   cpu_vs_ffmpeg            the ratio of the two
//   sys_s, ffmpeg_sys_s      the part of each spent in the kernel, mostly handing out fresh
//                            pages: the load touches every page of the memory it holds
//   cpu_with_release_s       the load's process from fork to exit, which adds giving the
//                            waveform's memory back
//   peak_rss_MiB, ffmpeg_peak_rss_MiB   peak resident memory of each process
//   growth_MiB               how far the load raised its process's resident memory
//   held_MiB                 what the waveform must hold: C + 1 sample arrays of 2 bytes and as
//                            many full-resolution views of 4 bytes per frame
//   growth_vs_held           the ratio of the two

#include "audio/audio_waveform.h"

#include "model/debug_log.h"
#include "show_mp3_files.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using Skorvan::testing::show_mp3_files;

constexpr double kib_per_mib = 1024.0;

struct process_cost {
    double cpu_seconds = 0.0;
    double sys_seconds = 0.0;
    double peak_rss_mib = 0.0;
};

// A value in kB from /proc/self/status, such as "VmHWM:".
double status_kib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == field) {
            double kib = 0.0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// User and system time of this process so far, every thread included.
rusage own_usage()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// Waits for `child` and takes what it cost from the kernel's account of it.
std::optional<process_cost> reap(pid_t child)
{
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return process_cost{seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime), seconds_of(usage.ru_stime),
                        static_cast<double>(usage.ru_maxrss) / kib_per_mib};
}

// The ffmpeg tool decoding `file` in a process of its own.
std::optional<process_cost> ffmpeg_cost(const std::filesystem::path& file)
{
    const std::string command = Skorvan::testing::ffmpeg_decode_command(file);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child < 0 ? std::nullopt : reap(child);
}

struct load_cost {
    process_cost process;  // from fork to exit
    double cpu_seconds = 0.0;  // of the load alone
    double sys_seconds = 0.0;
    double growth_mib = 0.0;
    double held_mib = 0.0;
};

// One waveform load in a forked process, which reports what the load took and how far its
// resident memory grew.
std::optional<load_cost> load_cost_of(const std::filesystem::path& file)
{
    std::array<int, 2> pipe_ends{};
    if (::pipe(pipe_ends.data()) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        const double before_kib = status_kib("VmRSS:");
        const rusage before = own_usage();
        const Skorvan::debug_log log;
        Skorvan::audio_waveform waveform(log);
        const bool loaded = waveform.load_waveform(file) == 0;
        const rusage after = own_usage();
        const double sys = seconds_of(after.ru_stime) - seconds_of(before.ru_stime);
        const std::array<double, 4> report{seconds_of(after.ru_utime) - seconds_of(before.ru_utime) + sys, sys,
                                           (status_kib("VmHWM:") - before_kib) / kib_per_mib,
                                           static_cast<double>(waveform.frames_recorded) * 6.0 *
                                               static_cast<double>(waveform.waveforms.size()) / (kib_per_mib * kib_per_mib)};
        const bool sent = ::write(pipe_ends[1], report.data(), sizeof(report)) == static_cast<ssize_t>(sizeof(report));
        ::_exit(loaded && sent ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::array<double, 4> report{};
    const bool received = child > 0 && ::read(pipe_ends[0], report.data(), sizeof(report)) == static_cast<ssize_t>(sizeof(report));
    ::close(pipe_ends[0]);
    const auto process = child > 0 ? reap(child) : std::nullopt;
    if (!received || !process) {
        return std::nullopt;
    }
    return load_cost{*process, report[0], report[1], report[2], report[3]};
}

void load_waveform_cost_beside_ffmpeg(benchmark::State& state)
{
    const auto* file = show_mp3_files::shared().file_for(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (file == nullptr) {
        state.SkipWithError("the ffmpeg tool could not make the MP3 file");
        return;
    }
    load_cost ours_total;
    process_cost ffmpeg_total;
    for (auto _ : state) {
        const auto ours = load_cost_of(*file);
        const auto tool = ffmpeg_cost(*file);
        if (!ours || !tool) {
            state.SkipWithError(ours ? "the ffmpeg tool failed" : "the waveform did not load");
            return;
        }
        state.SetIterationTime(ours->cpu_seconds);
        ours_total.cpu_seconds += ours->cpu_seconds;
        ours_total.sys_seconds += ours->sys_seconds;
        ours_total.process.cpu_seconds += ours->process.cpu_seconds;
        ours_total.process.peak_rss_mib += ours->process.peak_rss_mib;
        ours_total.growth_mib += ours->growth_mib;
        ours_total.held_mib += ours->held_mib;
        ffmpeg_total.cpu_seconds += tool->cpu_seconds;
        ffmpeg_total.sys_seconds += tool->sys_seconds;
        ffmpeg_total.peak_rss_mib += tool->peak_rss_mib;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = ours_total.cpu_seconds / n;
    state.counters["cpu_with_release_s"] = ours_total.process.cpu_seconds / n;
    state.counters["ffmpeg_cpu_s"] = ffmpeg_total.cpu_seconds / n;
    state.counters["cpu_vs_ffmpeg"] = ours_total.cpu_seconds / ffmpeg_total.cpu_seconds;
    state.counters["sys_s"] = ours_total.sys_seconds / n;
    state.counters["ffmpeg_sys_s"] = ffmpeg_total.sys_seconds / n;
    state.counters["peak_rss_MiB"] = ours_total.process.peak_rss_mib / n;
    state.counters["ffmpeg_peak_rss_MiB"] = ffmpeg_total.peak_rss_mib / n;
    state.counters["growth_MiB"] = ours_total.growth_mib / n;
    state.counters["held_MiB"] = ours_total.held_mib / n;
    state.counters["growth_vs_held"] = ours_total.growth_mib / ours_total.held_mib;
}

// The time column is the load's CPU time. Arguments: the file's frame rate and its length in seconds.
BENCHMARK(load_waveform_cost_beside_ffmpeg)
    ->ArgNames({"rate", "seconds"})
    ->Args({44100, 300})
    ->Args({48000, 300})
    ->Args({44100, 1800})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
