// Every save and export of the data files goes through the crash-safe replacement: a write that
// fails at any step reports -1 and leaves the earlier file byte-identical.

#include "model/adjustments_file.h"
#include "model/application_settings_utils.h"
#include "model/atomic_file.h"
#include "model/fire_file_utils.h"
#include "model/material_file_utils.h"
#include "model/safety_group_utils.h"
#include "model/script_utils.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::temporary_data_folder;
using Skorvan::testing::text_of;

// One row of the table that drives the test. The name becomes part of the test's name, so it must
// be unique and use only letters, digits and underscores.
struct save_operation {
    const char* name;
    // The file it writes, in the data folder.
    const char* file_name;
    // Returns 0 on success and -1 on failure. Rows whose function ignores the path call a save
    // that picks its own location, so their file_name must be exactly the name that save uses.
    std::function<std::int32_t(const std::filesystem::path&)> save;
};

// A new save or export is covered by adding a row here; the test body needs no change.
const save_operation operations[] = {
    {"script", "show.sks",
     [](const std::filesystem::path& file) { return script_utils::save_script(Skorvan::testing::populated_script(), file); }},
    {"fire_file", "show.skf",
     [](const std::filesystem::path& file) {
         // Three cues and ten frames on two channels keep the audio tiny, since this save runs
         // five times per test.
         return fire_file_utils::save_fire_file(*Skorvan::testing::populated_fire_file(3, 10, 2), file);
     }},
    {"materials_database", "materials.skm",
     [](const std::filesystem::path&) {
         observable_collection<material_item> items{std::make_shared<material_item>()};
         return material_file_utils::save_materials(items);
     }},
    {"materials_export", "materials_export.skx",
     [](const std::filesystem::path& file) {
         observable_collection<material_item> items{std::make_shared<material_item>()};
         return material_file_utils::export_materials_file(items, {}, file);
     }},
    {"settings", "application_settings.skas",
     [](const std::filesystem::path&) {
         return application_settings_utils::save_application_settings(*application_settings_utils::default_settings());
     }},
    {"settings_export", "settings.sasx",
     [](const std::filesystem::path& file) {
         return application_settings_utils::export_application_settings_file(*application_settings_utils::default_settings(),
                                                                             file);
     }},
    {"material_groups", "material_safety_group_defaults.sksg",
     [](const std::filesystem::path&) {
         return material_safety_group_utils::save_material_safety_groups(
             material_safety_group_file::default_list());
     }},
    {"position_groups_export", "groups.ssgx",
     [](const std::filesystem::path& file) {
         return position_safety_group_utils::export_safety_group_file(position_safety_group_file::default_list(), file);
     }},
    {"adjustments", "adjustments.saf",
     [](const std::filesystem::path& file) { return adjustments_file::save_adjustments_file({}, {}, {}, file); }},
};

class InterruptedSave : public ::testing::TestWithParam<save_operation> {};

TEST_P(InterruptedSave, LeavesTheEarlierFileAsItWas)
{
    // Must exist before any save runs, because the rows that ignore the path write to the data
    // folder and not to a path given by the test.
    temporary_data_folder data;
    const auto file = data / GetParam().file_name;
    const std::string earlier = "earlier content";
    for (const auto failing : {file_write_step::create_temporary, file_write_step::write, file_write_step::sync_file,
                               file_write_step::rename}) {
        // Planted anew for each step, so every round starts from the same content whatever the
        // round before did.
        Skorvan::testing::write_text(file, earlier);
        {
            // The fault fails only the chosen step, letting the steps before it run. The inner
            // braces end it before the file is checked and before the final save.
            scoped_file_write_fault fault([&](file_write_step step) { return step == failing; });
            EXPECT_EQ(GetParam().save(file), -1) << static_cast<int>(failing);
        }
        EXPECT_EQ(text_of(file), earlier) << static_cast<int>(failing);
    }
    // With no fault the same save must succeed and change the file. This also proves that
    // file_name is where the save writes; with a wrong name the checks above would pass without
    // testing anything.
    EXPECT_EQ(GetParam().save(file), 0);
    EXPECT_NE(text_of(file), earlier);
}

// The generator names each case after its row, so a failure reads as script or settings_export
// instead of a number.
INSTANTIATE_TEST_SUITE_P(EverySave, InterruptedSave, ::testing::ValuesIn(operations),
                         [](const ::testing::TestParamInfo<save_operation>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skorvan::DataModels
