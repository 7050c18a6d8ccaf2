/*
 * Checks that label adjustments, safety-group names and cue adjustments survive being saved,
 * exported and read back. Each fixture owns its own temporary folder; a test writes through a
 * utility, then reads back through the matching loader or decodes the envelope with data_file to
 * inspect the stored JSON. Where a test needs content that the normal savers would not write, it
 * builds the wrapper by hand and stores it with data_file::export_record. Round trips end by
 * saving the loaded data again and comparing the file text, so encoding the same data twice must
 * give the same text. Two tests work in memory only and watch property changes through a recorder.
 */
#include "model/adjustments_file.h"
#include "model/application_settings_utils.h"
#include "model/fire_file_utils.h"
#include "model/safety_group_utils.h"

#include "build_settings.h"
#include "model/data_file.h"

#include "datafiles_fixtures.h"
#include "support/cue_remaps.h"
#include "support/property_change_recorder.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::keys_of;
using Skorvan::testing::property_change_recorder;
using Skorvan::testing::temporary_data_folder;
using Skorvan::testing::text_of;

// Label settings

TEST(LabelSettings, AdjustmentsStayWithinFiftyMillimetresAndAnnounceOnlyChanges)
{
    label_settings s;
    EXPECT_EQ(s.label_type(), "");
    property_change_recorder changes(s);
    // The setter clamps to the range -50 to 50, so 75 is stored as 50 and announced once.
    s.set_row_adj_mm(75.0);
    EXPECT_EQ(s.row_adj_mm(), 50.0);
    // 60 also clamps to 50, which is already stored, so this call must stay silent. The comparison
    // therefore has to use the clamped value and not the argument.
    s.set_row_adj_mm(60.0);
    s.set_top_adj_mm(-51.0);
    EXPECT_EQ(s.top_adj_mm(), -50.0);
    // A new object already holds 0, so setting it announces nothing.
    s.set_left_adj_mm(0.0);
    s.set_label_type("Avery J8165");
    s.set_label_type("Avery J8165");
    // Six setter calls leave three names: the second row adjustment, the zero left adjustment and
    // the repeated label type change nothing.
    EXPECT_EQ(changes.names, (std::vector<std::string>{"row_adj_mm", "top_adj_mm", "label_type"}));
    s.set_column_adj_mm(25.4);
    // 25.4 mm is one inch, which is 96 device-independent pixels.
    EXPECT_DOUBLE_EQ(s.column_adj_dips(), 96.0);
}

// Application settings

class SettingsFile : public ::testing::Test {
protected:
    temporary_data_folder data;
    // This must be the name the utilities use inside the data folder, because the tests find the
    // saved file by this path and not through a return value.
    std::filesystem::path local = data / "application_settings.skas";
    std::filesystem::path exported = data / "application_settings_export_20261231.sasx";
};

// Loading with no file present gives one entry per sheet type, in a fixed order, and leaves a
// zero-length file behind as a side effect.
TEST_F(SettingsFile, WithoutAFileBothSheetTypesStartAtZero)
{
    const auto settings = application_settings_utils::load_application_settings_file();
    ASSERT_EQ(settings->labels_settings.size(), 2U);
    EXPECT_EQ(settings->labels_settings[0]->label_type(), "Avery L7654");
    EXPECT_EQ(settings->labels_settings[1]->label_type(), "Avery J8165");
    EXPECT_EQ(settings->labels_settings[1]->row_adj_mm(), 0.0);
    EXPECT_TRUE(std::filesystem::exists(local));
    EXPECT_EQ(std::filesystem::file_size(local), 0U) << "the empty file stays until the next save";
}

TEST_F(SettingsFile, AdjustmentsRoundTripByteIdentical)
{
    auto settings = application_settings_utils::default_settings();
    settings->find_label_settings("Avery J8165")->set_top_adj_mm(-1.5);
    settings->find_label_settings("Avery L7654")->set_column_adj_mm(2.0);
    ASSERT_EQ(application_settings_utils::save_application_settings(*settings), 0);
    const auto first = text_of(local);
    // Decoding directly shows the JSON as stored, before the loader can fill in or clamp anything.
    const std::string stored =
        to_json_text(data_file::decode_envelope(first, build_settings::application_settings_key));
    // The value is written as 2.0 and not 2, so the number keeps its floating-point form in the
    // text.
    EXPECT_NE(stored.find("\"column_adj_mm\":2.0"), std::string::npos) << stored;
    // The pixel values are derived from the millimetres and must not reach the file, where they
    // could disagree with them.
    EXPECT_EQ(stored.find("dips"), std::string::npos);

    const auto loaded = application_settings_utils::load_application_settings_file();
    EXPECT_EQ(loaded->find_label_settings("Avery J8165")->top_adj_mm(), -1.5);
    // The lookup by label type is case sensitive and gives an empty result for an unknown type.
    EXPECT_FALSE(loaded->find_label_settings("avery j8165"));
    ASSERT_EQ(application_settings_utils::save_application_settings(*loaded), 0);
    // Nothing that varies between saves, such as a time or a random value, may enter the encoded
    // text, or this comparison would fail.
    EXPECT_EQ(text_of(local), first);
}

TEST_F(SettingsFile, ExportImportsUnderTheSameKeyOnly)
{
    auto settings = application_settings_utils::default_settings();
    // With one of the two default sheets removed, the import must return just the other; it does
    // not add the default back.
    settings->labels_settings.remove_at(0);
    ASSERT_EQ(application_settings_utils::export_application_settings_file(*settings, exported), 0);
    const auto imported = application_settings_utils::import_application_settings_file(exported);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->labels_settings.size(), 1U) << "taken as stored";
    // The safety-group importer decodes with a different key, so this file gives it an empty
    // result and not a partly filled list.
    EXPECT_FALSE(material_safety_group_utils::import_safety_group_file(exported));
}

TEST_F(SettingsFile, StoredAdjustmentBeyondTheBoundReadsAsTheBound)
{
    json wrapper = json::object();
    wrapper["file_version"] = 1;
    // Going through JSON avoids the setter, which would clamp 80 before it was ever stored. The
    // bound is therefore tested on the reading side.
    wrapper["settings"]["labels_settings"] = json::array({json{{"label_type", "Avery J8165"}, {"row_adj_mm", 80.0}}});
    ASSERT_EQ(data_file::export_record(exported, build_settings::application_settings_key, wrapper), 0);
    const auto imported = application_settings_utils::import_application_settings_file(exported);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->labels_settings[0]->row_adj_mm(), 50.0);
}

// Safety-group defaults

class SafetyGroupFiles : public ::testing::Test {
protected:
    temporary_data_folder data;
    std::filesystem::path material_local = data / "material_safety_group_defaults.sksg";
    std::filesystem::path exported = data / "material_safety_groups_export_20261231.ssgx";

    // ASSERT_EQ needs a function that returns void, and a failure here leaves only this helper;
    // the calling test still runs on to its import.
    void write_material_groups(const json& groups) const
    {
        json wrapper = json::object();
        wrapper["file_version"] = 1;
        wrapper["safety_groups"] = groups;
        ASSERT_EQ(data_file::export_record(exported, build_settings::material_safety_groups_key, wrapper), 0);
    }
};

// A group shows its built-in name while its own name is empty. Saving writes the shown name, so
// after a reload the same text comes back as the group's own name.
TEST_F(SafetyGroupFiles, DefaultsShowBuiltInNamesThenBecomeOwnNamesAfterASave)
{
    const auto defaults = material_safety_group_utils::load_safety_group_defaults();
    ASSERT_EQ(defaults.size(), 32U);
    EXPECT_EQ(defaults[16]->group_number(), 16);
    EXPECT_EQ(defaults[16]->get_group_name(), "Shells ALL");
    EXPECT_EQ(defaults[16]->own_group_name(), "");
    // Position groups have a built-in name table separate from the material one.
    EXPECT_EQ(position_safety_group_utils::load_safety_group_defaults()[23]->get_group_name(), "Stage");

    ASSERT_EQ(material_safety_group_utils::save_material_safety_groups(defaults), 0);
    const json stored = data_file::decode_envelope(text_of(material_local), build_settings::material_safety_groups_key);
    EXPECT_EQ(keys_of(stored), (std::vector<std::string>{"file_version", "safety_groups"}));
    EXPECT_EQ(stored["file_version"], 1);
    // The keys are compared in stored order, so changing the order in which the writer adds them
    // breaks this check.
    EXPECT_EQ(keys_of(stored["safety_groups"][0]), (std::vector<std::string>{"group_number", "group_name"}));
    EXPECT_EQ(stored["safety_groups"][16]["group_name"], "Shells ALL");

    const auto first = text_of(material_local);
    const auto reloaded = material_safety_group_utils::load_safety_group_defaults();
    EXPECT_EQ(reloaded[16]->own_group_name(), "Shells ALL");
    // Once a name has been read from the file, the group no longer counts as a default item, even
    // though its text equals the built-in name.
    EXPECT_FALSE(reloaded[16]->default_item());
    ASSERT_EQ(material_safety_group_utils::save_material_safety_groups(reloaded), 0);
    EXPECT_EQ(text_of(material_local), first);
}

TEST_F(SafetyGroupFiles, StoredListsReadNormalisedToOneGroupPerNumber)
{
    // The list is unsorted and holds one number twice. Valid numbers run from 0 to 31, so 40 and
    // -1 are dropped without failing the import, which leaves 3 and 1 as the stored groups.
    write_material_groups(json::array({
        json{{"group_number", 3}, {"group_name", "Whistles"}},
        json{{"group_number", 40}, {"group_name", "Out of range"}},
        json{{"group_number", -1}, {"group_name", "Negative"}},
        json{{"group_number", 1}, {"group_name", "Setpieces"}},
        json{{"group_number", 3}, {"group_name", "Second three"}},
    }));
    const auto groups = material_safety_group_utils::import_safety_group_file(exported);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 32U);
    for (std::size_t i = 0; i < groups->size(); ++i) {
        // After normalising, index and group number agree, so callers can index the list by
        // number.
        EXPECT_EQ((*groups)[i]->group_number(), static_cast<std::int32_t>(i));
    }
    EXPECT_EQ((*groups)[3]->get_group_name(), "Whistles") << "the first of two items with one number wins";
    EXPECT_EQ((*groups)[1]->get_group_name(), "Setpieces");
    // Number 0 was not in the stored list, so it is filled in with its built-in name and an empty
    // own name.
    EXPECT_EQ((*groups)[0]->get_group_name(), "Wheels ALL");
    EXPECT_EQ((*groups)[0]->own_group_name(), "");
}

// Both importers read the same unchanged file. The material one succeeds, which shows that the
// position one refuses it because of its kind and not because it is damaged.
TEST_F(SafetyGroupFiles, ExportsOfOneKindDoNotImportAsTheOther)
{
    const auto defaults = material_safety_group_utils::load_safety_group_defaults();
    ASSERT_EQ(material_safety_group_utils::export_safety_group_file(defaults, exported), 0);
    EXPECT_TRUE(material_safety_group_utils::import_safety_group_file(exported));
    EXPECT_FALSE(position_safety_group_utils::import_safety_group_file(exported));
}

// Adjustments

using testing::make_cue_remap;

class AdjustmentsFile : public ::testing::Test {
protected:
    Skorvan::testing::temporary_folder folder;
    std::filesystem::path file = folder / "adjustments.saf";
};

TEST_F(AdjustmentsFile, ListsRoundTripWithDisplayValuesStored)
{
    // The arguments are the from address and cue, then the to address and cue. This entry maps
    // address 0, cue 3 to address 5, cue 0.
    observable_collection<cue_remap_entry> remaps{make_cue_remap(0, 3, 5, 0)};
    observable_collection<cue_ignore_entry> ignores{std::make_shared<cue_ignore_entry>(4, 15)};
    // The values include both 0 and 255 and are out of order, so the list must be kept as given,
    // without sorting or dropping zeros.
    const std::vector<std::uint16_t> board = {7, 0, 255};
    ASSERT_EQ(adjustments_file::save_adjustments_file(remaps, ignores, board, file), 0);
    const auto first = text_of(file);

    const json stored = data_file::decode_envelope(first, build_settings::adjustments_file_key);
    EXPECT_EQ(keys_of(stored), (std::vector<std::string>{"file_version", "cue_remap_list", "cue_ignore_list",
                                                         "pin_board_firing_address_positions_list"}));
    EXPECT_EQ(keys_of(stored["cue_remap_list"][0]),
              (std::vector<std::string>{"mapped_from_firing_address", "mapped_from_firing_address_display",
                                        "mapped_from_cue", "mapped_from_cue_display", "mapped_to_firing_address",
                                        "mapped_to_firing_address_display", "mapped_to_cue", "mapped_to_cue_display"}));
    // Display values are one-based copies stored beside the zero-based ones: address 0 is shown as
    // 1 and cue 3 as 4.
    EXPECT_EQ(stored["cue_remap_list"][0]["mapped_from_firing_address_display"], 1);
    EXPECT_EQ(stored["cue_remap_list"][0]["mapped_from_cue_display"], 4);

    const auto loaded = adjustments_file::load_adjustments_file(file);
    ASSERT_TRUE(loaded && loaded->cue_remap_list && loaded->cue_ignore_list);
    const auto& entry = *(*loaded->cue_remap_list)[0];
    EXPECT_EQ(entry.mapped_from_firing_address(), 0);
    EXPECT_EQ(entry.mapped_from_cue(), 3);
    EXPECT_EQ(entry.mapped_to_firing_address(), 5);
    EXPECT_EQ(entry.mapped_to_cue(), 0);
    EXPECT_EQ((*loaded->cue_ignore_list)[0]->cue, 15);
    // Comparing an optional with a plain vector is false when the optional is empty, so this also
    // checks that the list is present.
    EXPECT_EQ(loaded->pin_board_firing_address_positions_list, board);

    ASSERT_EQ(adjustments_file::save_adjustments_file(*loaded->cue_remap_list, *loaded->cue_ignore_list,
                                                      *loaded->pin_board_firing_address_positions_list, file),
              0);
    EXPECT_EQ(text_of(file), first);
}

// An empty list and an absent list are kept apart: the first loads as a present list with no
// items, the second as an empty optional.
TEST_F(AdjustmentsFile, EmptyPinBoardIsAnEmptyListAndMissingListsAreNone)
{
    ASSERT_EQ(adjustments_file::save_adjustments_file({}, {}, {}, file), 0);
    const std::string stored = to_json_text(data_file::decode_envelope(text_of(file), build_settings::adjustments_file_key));
    EXPECT_NE(stored.find("\"pin_board_firing_address_positions_list\":[]"), std::string::npos);
    const auto loaded = adjustments_file::load_adjustments_file(file);
    ASSERT_TRUE(loaded && loaded->pin_board_firing_address_positions_list);
    EXPECT_TRUE(loaded->pin_board_firing_address_positions_list->empty());

    // Only the version is stored, and the load still succeeds, so a caller must test each list
    // before using it.
    ASSERT_EQ(data_file::export_record(file, build_settings::adjustments_file_key, json{{"file_version", 1}}), 0);
    const auto bare = adjustments_file::load_adjustments_file(file);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->cue_remap_list);
    EXPECT_FALSE(bare->pin_board_firing_address_positions_list);
}

// A file of another kind gives an empty result and not an exception, so a wrong choice in a file
// dialog can be handled by a simple check.
TEST_F(AdjustmentsFile, FireFilePickedInsteadLoadsAsNone)
{
    ASSERT_EQ(fire_file_utils::save_fire_file(*Skorvan::testing::populated_fire_file(1, 0, 0), file), 0);
    EXPECT_FALSE(adjustments_file::load_adjustments_file(file));
}

TEST(CueRemapEntries, FindByFromPairOrToPairEntryByEntry)
{
    const auto entry = make_cue_remap(0, 3, 5, 0);
    observable_collection<cue_remap_entry> entries{entry};
    EXPECT_EQ(cue_remap_entry::find_remap_entry(entries, 5, 0), entry);
    EXPECT_EQ(cue_remap_entry::find_remap_entry(entries, 0, 3), entry);
    // Address 0 belongs to the from pair and cue 0 to the to pair. Both numbers must come from the
    // same pair to match.
    EXPECT_FALSE(cue_remap_entry::find_remap_entry(entries, 0, 0));
    EXPECT_TRUE(entry->is_mapped_from(0, 3));
    EXPECT_FALSE(entry->is_mapped_from(5, 0));

    // This entry's from pair equals the first entry's to pair. The search checks both pairs of one
    // entry before moving on, so list order decides; a first pass over from pairs alone would
    // return this entry instead.
    const auto later_from = make_cue_remap(5, 0, 9, 9);
    observable_collection<cue_remap_entry> ordered{entry, later_from};
    EXPECT_EQ(cue_remap_entry::find_remap_entry(ordered, 5, 0), entry) << "an earlier to pair wins";

    property_change_recorder changes(*entry);
    entry->set_mapped_to_cue(0);
    entry->set_mapped_to_cue(2);
    // Setting the cue to 0 repeats its value and is silent. The change to 2 announces only the
    // stored property, although the display value moves to 3 with it.
    EXPECT_EQ(changes.names, std::vector<std::string>{"mapped_to_cue"});
    EXPECT_EQ(entry->mapped_to_cue_display(), 3);

    observable_collection<cue_ignore_entry> ignores{std::make_shared<cue_ignore_entry>(1, 2),
                                                    std::make_shared<cue_ignore_entry>(1, 3)};
    EXPECT_EQ(cue_ignore_entry::find_entry(ignores, 1, 3), ignores[1]);
    // The address comes first and the cue second; swapping them finds nothing.
    EXPECT_FALSE(cue_ignore_entry::find_entry(ignores, 3, 1));
}

}  // namespace
}  // namespace Skorvan::DataModels
