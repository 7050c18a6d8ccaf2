// A save past the file-size limit fails like any other and leaves nothing beside the file, and
// the temporaries an ended process left are removed when the folder is next written, while those
// that may still be in use are kept.

#include "model/atomic_file.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace Skorvan {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Lowers the soft file-size limit of the whole process while it lives.
class scoped_file_size_limit {
public:
    explicit scoped_file_size_limit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~scoped_file_size_limit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
    scoped_file_size_limit(const scoped_file_size_limit&) = delete;
    scoped_file_size_limit& operator=(const scoped_file_size_limit&) = delete;

private:
    rlimit old_{};
};

TEST(AtomicFileLeftovers, ASaveOverTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    testing::temporary_folder folder;
    const auto target = folder / "show.fire";
    ASSERT_TRUE(atomic_file::replace(target, std::string_view("old show")));
    const std::string large(64 * 1024, 'x');

    bool saved = true;
    {
        const scoped_file_size_limit limit(4096);
        saved = atomic_file::replace(target, large);
    }

    EXPECT_FALSE(saved);
    const auto kept = atomic_file::read(target);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()), "old show");
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"show.fire"});
    EXPECT_TRUE(atomic_file::replace(target, large)) << "the limit is back, the same save goes through";
}

TEST(AtomicFileLeftovers, TheNextSaveInTheFolderRemovesOnlyTheTemporariesOfEndedProcesses)
{
    testing::temporary_folder folder;
    const std::string own = std::to_string(::getpid());
    const std::string ended = "999999999";  // above any process id the system hands out
    const std::string running = "1";        // init runs as long as the system does
    const auto before_this_process = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct leftover {
        std::string name;
        bool old;
        bool removed;
    };
    const leftover leftovers[] = {
        {".show.fire.tmp-" + ended + "-3-0", true, true},
        {".other.fire.tmp-" + own + "-0-1", true, true},  // our process id, reused after a crash
        {".show.fire.tmp-" + own + "-7-0", false, false},  // may be a save of this process
        {".show.fire.tmp-" + running + "-0-0", true, false},  // another copy still running
        {".show.fire.tmp-" + ended + "-x-0", true, false},
        {"show.fire.tmp-" + ended + "-0-0", true, false},
        {".show.fire.tmp-" + ended + "-0", true, false},
        {"notes.txt", true, false},
    };
    std::set<std::string> expected{"saved.fire"};
    for (const leftover& l : leftovers) {
        std::ofstream(folder / l.name) << "half a show";
        if (l.old) {
            fs::last_write_time(folder / l.name, before_this_process);
        }
        if (!l.removed) {
            expected.insert(l.name);
        }
    }

    ASSERT_TRUE(atomic_file::replace(folder / "saved.fire", std::string_view("show")));

    EXPECT_EQ(names_in(folder.path()), expected);
}

}  // namespace
}  // namespace Skorvan
