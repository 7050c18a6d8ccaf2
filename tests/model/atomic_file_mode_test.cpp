// A replacement given a mode gets exactly that mode, whatever the file it replaces had and
// whatever the process's umask; without one it keeps the old file's permissions.

#include "model/atomic_file.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Skorvan {
namespace {

namespace fs = std::filesystem;

// The mask keeps the permission, set-id and sticky bits and drops the file type, so a regular
// file's 0100600 compares as 0600.
mode_t mode_of(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// The umask belongs to the whole process. `::umask` sets the new mask and returns the previous
// one, which the destructor puts back; copying is deleted so that this happens once.
class scoped_umask {
public:
    explicit scoped_umask(mode_t mask) : old_(::umask(mask)) {}
    ~scoped_umask() { ::umask(old_); }
    scoped_umask(const scoped_umask&) = delete;
    scoped_umask& operator=(const scoped_umask&) = delete;

private:
    mode_t old_;
};

TEST(AtomicFileMode, AGivenModeReplacesTheWiderModeOfTheOldFile)
{
    testing::temporary_folder folder;
    const auto target = folder / "key.skk";
    // The temporary stream closes at the end of the statement, so the old file is complete before
    // its mode changes.
    std::ofstream(target) << "old";
    fs::permissions(target, static_cast<fs::perms>(0644));

    ASSERT_TRUE(atomic_file::replace(target, std::string_view("0123456789abcdef"), fs::perms::owner_read | fs::perms::owner_write));

    EXPECT_EQ(mode_of(target), 0600U);
    EXPECT_EQ(atomic_file::read(target).value().size(), 16U);
}

TEST(AtomicFileMode, AGivenModeHoldsUnderAnyUmaskForANewFile)
{
    testing::temporary_folder folder;
    // The name uses the mask in decimal, giving new-0, new-18 and new-63, so each round creates a
    // file that did not exist.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        const scoped_umask umask(mask);
        const auto target = folder / ("new-" + std::to_string(mask));
        ASSERT_TRUE(atomic_file::replace(target, std::string_view("x"), fs::perms::owner_read | fs::perms::owner_write));
        EXPECT_EQ(mode_of(target), 0600U) << "umask " << mask;
    }
}

TEST(AtomicFileMode, WithoutAModeTheOldPermissionsStay)
{
    testing::temporary_folder folder;
    const auto target = folder / "settings";
    std::ofstream(target) << "old";
    // 0640 differs from the 0600 used above, so a fixed private mode would fail here.
    fs::permissions(target, static_cast<fs::perms>(0640));

    ASSERT_TRUE(atomic_file::replace(target, std::string_view("new")));

    EXPECT_EQ(mode_of(target), 0640U);
}

}  // namespace
}  // namespace Skorvan
