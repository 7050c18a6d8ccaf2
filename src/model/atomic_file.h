#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Skorvan {

// The steps of replacing a file, named for the test seam below.
enum class file_write_step { create_temporary, write, sync_file, rename, sync_folder };

// Whole-file reads and crash-safe whole-file replacement.
class atomic_file {
public:
    // Writes `content` to a new temporary file in `target`'s folder, syncs it, renames it over
    // `target` and syncs the folder, so `target` is always either the old file or the new one.
    // False on any failure; before the rename that leaves the old file untouched and removes
    // the temporary. The new file keeps the old one's permissions, or gets `mode` when one is
    // given, whatever the old file had (an owner-only secret over an older world-readable file).
    // A write past the process's file-size limit fails like any other (the signal it raises is
    // ignored). Temporaries an ended process left in the folder are removed first.
    static bool replace(const std::filesystem::path& target, std::span<const std::uint8_t> content,
                        std::optional<std::filesystem::perms> mode = std::nullopt);
    static bool replace(const std::filesystem::path& target, std::string_view content,
                        std::optional<std::filesystem::perms> mode = std::nullopt);

    // The same with the content written a piece at a time as it is made: the temporary file is
    // created at once and each piece written to it, and `target` is only replaced by commit(). One never committed, or whose
    // commit failed before the rename, leaves the old file and no temporary.
    class replacement {
    public:
        explicit replacement(const std::filesystem::path& target,
                             std::optional<std::filesystem::perms> mode = std::nullopt);
        ~replacement();
        replacement(const replacement&) = delete;
        replacement& operator=(const replacement&) = delete;

        // Appends a piece; false when it, or a piece before it, could not be written.
        bool write(std::span<const std::uint8_t> piece);
        // Syncs the file, renames it over the target and syncs the folder; false on any failure,
        // including an earlier write's. Once only.
        bool commit();

    private:
        bool written_and_synced();

        std::filesystem::path target_;
        std::filesystem::path temporary_;
        int fd_ = -1;
        std::int64_t written_ = 0;
        bool failed_ = false;
        bool write_step_asked_ = false;
        bool committed_ = false;
    };

    // The whole file, opened read-only; none when it cannot be opened or read.
    static std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path);
};

// Test seam: while one of these lives, `fails` is asked before each step of every replacement;
// returning true makes that step fail as the system would (a failed write leaves half of the
// content in the temporary file first, like a full disk).
class scoped_file_write_fault {
public:
    explicit scoped_file_write_fault(std::function<bool(file_write_step)> fails);
    ~scoped_file_write_fault();
    scoped_file_write_fault(const scoped_file_write_fault&) = delete;
    scoped_file_write_fault& operator=(const scoped_file_write_fault&) = delete;
};

}  // namespace Skorvan
