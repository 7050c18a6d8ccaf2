// Where file pickers open: the folder last used for the kind of file, else the named library,
// documents when none is named; never the working folder.
#include "platform/picker_start_folders.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Skorvan {
namespace {

TEST(picker_start_folders, a_kind_is_the_set_of_extensions_whatever_their_order_case_or_picker)
{
    // The kind is a text key in lower case, so ".SKF" and ".skf" share one remembered folder.
    EXPECT_EQ(picker_start_folders::kind_of(open_file_request{{".SKF"}}), ".skf");
    save_file_request save;
    save.file_type_choices = {{"Skorvan fire file", {".skf"}}};
    EXPECT_EQ(picker_start_folders::kind_of(save), ".skf") << "an open and a save picker of one extension share";
    // Order and repetition drop out: both requests come down to the set of .csv and .txt.
    EXPECT_EQ(picker_start_folders::kind_of(open_file_request{{".txt", ".csv"}}),
              picker_start_folders::kind_of(open_file_request{{".csv", ".txt", ".csv"}}));
    // No extension at all means any file, the same kind as an explicit "*".
    EXPECT_EQ(picker_start_folders::kind_of(open_file_request{}), "*");
    // A wildcard takes in the extensions beside it, so .csv leaves no trace in the key.
    EXPECT_EQ(picker_start_folders::kind_of(open_file_request{{".csv", "*"}}), "*");
    // Picking a folder involves no extensions and has a fixed key of its own.
    EXPECT_EQ(picker_start_folders::kind_of(folder_request{}), "folder");
}

TEST(picker_start_folders, an_unnamed_library_is_the_documents_folder)
{
    // Only the unspecified value is replaced. A library that is named comes back as it is.
    EXPECT_EQ(picker_start_folders::library_of(picker_start_location::unspecified), picker_start_location::documents_library);
    EXPECT_EQ(picker_start_folders::library_of(picker_start_location::documents_library),
              picker_start_location::documents_library);
    EXPECT_EQ(picker_start_folders::library_of(picker_start_location::pictures_library), picker_start_location::pictures_library);
}

TEST(picker_start_folders, the_folder_last_used_for_a_kind_is_the_next_start_while_it_exists)
{
    testing::temporary_folder root;
    const auto shows = root / "shows";
    const auto exports = root / "exports";
    std::filesystem::create_directories(shows);
    std::filesystem::create_directories(exports);
    picker_start_folders folders;
    // Nothing is remembered at first, and the caller gets an empty optional, not a default folder.
    EXPECT_EQ(folders.remembered(".skf"), std::nullopt);

    // The last argument tells whether the path is itself a folder. With false it names a file and
    // its parent is kept, here "shows". The file need not exist, only the folder does.
    folders.remember(".skf", shows / "finale.skf", false);
    folders.remember(".sasx", exports / "settings.sasx", false);
    // With true the path is kept whole. Taking its parent would give the root folder instead.
    folders.remember("folder", exports, true);
    EXPECT_EQ(folders.remembered(".skf"), shows);
    EXPECT_EQ(folders.remembered(".sasx"), exports) << "each kind keeps its own";
    EXPECT_EQ(folders.remembered("folder"), exports) << "a picked folder is its own start";
    EXPECT_EQ(folders.remembered(".csv"), std::nullopt);

    // A second use replaces the folder of this kind only and leaves the others as they were.
    folders.remember(".skf", exports / "other.skf", false);
    EXPECT_EQ(folders.remembered(".skf"), exports) << "the last use counts";

    // A bare file name has an empty parent path, so there is no folder to keep.
    folders.remember(".wav", "track.wav", false);
    EXPECT_EQ(folders.remembered(".wav"), std::nullopt) << "a relative path would be the working folder";

    // By now .skf points to "exports", so removing that folder shows that existence is checked
    // when the folder is asked for, not only when it is remembered.
    std::filesystem::remove_all(exports);
    EXPECT_EQ(folders.remembered(".skf"), std::nullopt) << "a folder that went is not offered";
}

}  // namespace
}  // namespace Skorvan
