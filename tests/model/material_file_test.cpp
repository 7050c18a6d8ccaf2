/*
 * Checks that materials survive being saved and loaded, and that an export carries them to another
 * installation together with the local media they name. The database tests save into a temporary
 * data folder, then compare stored texts and raw file bytes. The export tests write a file of
 * length-prefixed strings in a source folder: first the materials, then two strings for each media
 * file. Importing it stores the media in the destination's media folder and points the materials
 * there, while links stay as they are. The last tests cover how media names are compared and which
 * names are accepted.
 */
#include "model/material_file_utils.h"

#include "build_settings.h"
#include "model/atomic_file.h"
#include "model/base64.h"
#include "model/data_file.h"
#include "model/length_prefixed_string.h"
#include "model/material_media_entry.h"
#include "model/rc4.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::bytes_of;
using Skorvan::testing::keys_of;
using Skorvan::testing::temporary_data_folder;
using Skorvan::testing::temporary_folder;
using Skorvan::testing::text_of;
using Skorvan::testing::write_bytes;
using Skorvan::testing::write_text;

using materials = observable_collection<material_item>;

// Gives the members distinct, recognisable values, several of them derived from the guid, so that
// a swapped or lost member shows up. Two materials with different guids can be told apart in the
// same way.
std::shared_ptr<material_item> full_material(const std::string& guid)
{
    auto m = std::make_shared<material_item>();
    m->media().add("https://example.com/" + guid + ".mp4");
    m->set_guid(guid);
    m->set_part_number("PN-" + guid);
    m->set_type("Shell 75mm/3in");
    m->set_classification("1.3G");
    // The description is the one deliberately set to null, to show that a missing text comes back
    // as missing and not as an empty one.
    m->set_description(std::nullopt);
    m->set_label_description("Red peony");
    m->set_unit_price(12.5);
    m->set_gross_weight(2.0);
    m->set_net_explosive_weight(0.1);
    m->set_projectile_mass(180.0);
    m->set_projectile_diameter(72.0);
    m->set_burst_diameter(60.0);
    m->set_calibre(75.0);
    m->set_shots(1.0);
    m->set_lift_time(2.25);
    m->set_duration(3.0);
    m->set_muzzle_velocity(70.0);
    // The top bit is set, so the value exceeds the signed 32-bit range and must be stored and read
    // as unsigned.
    m->set_safety_group_assignments(0x80010000U);
    m->set_manuf("Maker");
    m->set_manuf_part_number("MK-1");
    m->set_supplier("Supplier");
    m->set_supplier_part_number("SP-" + guid);
    m->set_mortar_count(1);
    m->set_predominant_colours({0xFFFF0000U, 0xFF0000FFU});
    m->set_stock_link("https://stock.example/");
    m->set_stock_link_id("id-" + guid);
    m->set_stock_level(40.0);
    m->set_stock_link_last_updated("2026-12-01");
    m->set_stock_location("Bunker 2");
    m->set_is_switch(false);
    return m;
}

// Turns a list into the text a file would store, so two lists can be compared by content. Their
// elements are shared pointers, which would compare by address.
std::string stored_text_of(const materials& items)
{
    material_file wrapper;
    wrapper.material_items = items;
    return Skorvan::testing::stored_text(wrapper);
}

// Saving and loading of the database take no path. The fixture's data folder decides where the
// file goes, and the tests then look at that file directly.
class MaterialsDatabase : public ::testing::Test {
protected:
    temporary_data_folder data;
    // Members are initialised in the order they are declared, so data must stay above this line
    // that uses it.
    std::filesystem::path local = data / "materials.skm";
};

TEST_F(MaterialsDatabase, PopulatedDatabaseRoundTripsByteIdentical)
{
    // The third material has nothing set, which shows that unset members survive the round trip
    // beside filled ones.
    const materials items{full_material("a"), full_material("b"), std::make_shared<material_item>()};
    ASSERT_EQ(material_file_utils::save_materials(items), 0);
    const auto first = text_of(local);

    const auto loaded = material_file_utils::load_materials();
    // The comparison is made on stored text, so it covers all members written to the file without
    // naming each of them.
    EXPECT_EQ(stored_text_of(loaded), stored_text_of(items));
    ASSERT_EQ(loaded.size(), 3U);
    EXPECT_EQ(loaded[0]->predominant_colours_string(), "#FFFF0000#FF0000FF");
    EXPECT_FALSE(loaded[0]->description());

    // Saving what was loaded must reproduce the first file byte for byte. A value altered by
    // loading, or a file that varied from save to save, would fail here.
    ASSERT_EQ(material_file_utils::save_materials(loaded), 0);
    EXPECT_EQ(text_of(local), first);
    // Reading the same file through an explicit path must find the same three materials. The
    // result is tested first because it can be empty on failure.
    const auto picked = material_file_utils::load_materials_file(local);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->size(), 3U);
}

// Comparing vectors of keys is sensitive to order. Moving, renaming or adding a stored member
// therefore fails here, even where a round trip would still succeed.
TEST_F(MaterialsDatabase, MaterialMembersAreStoredMediaFirst)
{
    ASSERT_EQ(material_file_utils::save_materials(materials{full_material("a")}), 0);
    // The file is decoded to its tree without going through the material classes, so the names
    // seen are those really stored.
    const json wrapper = data_file::decode_envelope(text_of(local), build_settings::materials_file_key);
    EXPECT_EQ(keys_of(wrapper), (std::vector<std::string>{"file_version", "material_items"}));
    EXPECT_EQ(keys_of(wrapper["material_items"][0]),
              (std::vector<std::string>{
                  "media", "guid", "part_number", "type", "classification", "description", "label_description",
                  "unit_price", "gross_weight", "net_explosive_weight", "projectile_mass", "projectile_diameter",
                  "burst_diameter", "calibre", "shots", "lift_time", "duration", "muzzle_velocity",
                  "safety_group_assignments", "manuf", "manuf_part_number", "supplier", "supplier_part_number",
                  "mortar_count", "predominant_colours", "stock_link", "stock_link_id", "stock_level",
                  "stock_link_last_updated", "stock_location", "is_switch"}));
}

TEST_F(MaterialsDatabase, WithoutAFileTheDatabaseIsEmptyAndTheEmptyFileStays)
{
    // Loading creates the missing file itself, which the next two lines confirm: it exists and
    // holds no bytes.
    EXPECT_TRUE(material_file_utils::load_materials().empty());
    ASSERT_TRUE(std::filesystem::exists(local));
    EXPECT_EQ(std::filesystem::file_size(local), 0U);
    // The second load meets the empty file left by the first. It must take it as an empty database
    // and not as a damaged one.
    EXPECT_TRUE(material_file_utils::load_materials().empty());
}

// Materials exported from one installation's local folder and imported into another's.
class MaterialsExport : public ::testing::Test {
protected:
    temporary_folder source;
    temporary_data_folder destination;
    // This path is built from source, which therefore has to be declared first.
    std::filesystem::path export_file = source / "materials_export_20261231.skx";

    // Writes a media file below the source folder and returns its path as text, the form in which
    // materials hold their media. Missing parent folders are created first, because writing the
    // file would not do it.
    std::string make_media(const std::filesystem::path& relative, std::string_view content)
    {
        const auto path = source / relative;
        std::filesystem::create_directories(path.parent_path());
        write_text(path, content);
        return path.string();
    }

    // A material with just a guid and media, so the media tests can compare the whole list after
    // an import.
    static std::shared_ptr<material_item> material_with(const std::string& guid, std::vector<std::string> media)
    {
        auto m = std::make_shared<material_item>();
        m->set_guid(guid);
        for (auto& path : media) {
            m->media().add(std::move(path));
        }
        return m;
    }

    material_import_result import() const
    {
        auto result = material_file_utils::import_materials_file(export_file);
        // GoogleTest's fatal assertions need a function returning void, so a failure is recorded
        // with EXPECT and an empty result is returned instead.
        EXPECT_TRUE(result);
        return result ? std::move(*result) : material_import_result{};
    }

    std::filesystem::path media_folder() const { return destination / "media"; }

    // How many length-prefixed strings the export holds.
    std::size_t strings_in_export() const
    {
        const auto bytes = bytes_of(export_file);
        std::size_t at = 0;
        std::size_t count = 0;
        // Each successful read moves the position past one string, and the first failed read ends
        // the count.
        while (length_prefixed_string::read(bytes, at)) {
            ++count;
        }
        // The position must have reached the end of the file. Otherwise the loop stopped at a
        // damaged string or at bytes that belong to none, and the count would mean little.
        EXPECT_EQ(at, bytes.size());
        return count;
    }
};

TEST_F(MaterialsExport, SharedImageTravelsOnceAndBothMaterialsPointToIt)
{
    const auto image = make_media("pics/peony.png", "PNGDATA");
    const materials items{material_with("a", {image, "https://example.com/v"}), material_with("b", {image})};
    ASSERT_EQ(material_file_utils::export_materials_file(items, {}, export_file), 0);
    // One string holds the materials and two belong to the image. A second copy for the second
    // material would make it five.
    EXPECT_EQ(strings_in_export(), 3U);
    EXPECT_EQ(items[0]->media().size(), 2U) << "the live materials never change";
    const auto first_export = bytes_of(export_file);
    ASSERT_EQ(material_file_utils::export_materials_file(items, {}, export_file), 0);
    // Exporting again to the same path must replace the file rather than append to it, and must
    // give the same bytes.
    EXPECT_EQ(bytes_of(export_file), first_export);

    const auto result = import();
    EXPECT_EQ(result.failed_media, 0);
    const auto stored = (media_folder() / "peony.png").string();
    EXPECT_EQ(text_of(stored), "PNGDATA");
    ASSERT_EQ(result.material_items.size(), 2U);
    // The image stood before the link in the exported material and now comes after it: imported
    // files are added behind the links that were kept.
    EXPECT_EQ(result.material_items[0]->media().items(), (std::vector<std::string>{"https://example.com/v", stored}));
    EXPECT_EQ(result.material_items[1]->media().items(), std::vector<std::string>{stored});
}

// The two files have different folders, contents and letter case but the same name otherwise. On a
// case-sensitive file system they could be stored side by side, so the merging has to come from
// the export.
TEST_F(MaterialsExport, NamesDifferingOnlyInCaseAreOneEntryWithTheFirstContent)
{
    const auto first = make_media("one/Logo.PNG", "FIRST");
    const auto second = make_media("two/logo.png", "SECOND");
    // The order of the materials matters: the one listed first supplies both the spelling and the
    // content.
    ASSERT_EQ(material_file_utils::export_materials_file(materials{material_with("a", {first}), material_with("b", {second})},
                                                         {}, export_file),
              0);
    EXPECT_EQ(strings_in_export(), 3U);
    const auto result = import();
    const auto stored = (media_folder() / "Logo.PNG").string();
    EXPECT_EQ(text_of(stored), "FIRST");
    // The second material now points to the first one's file, with that file's spelling and not
    // its own.
    EXPECT_EQ(result.material_items[1]->media().items(), std::vector<std::string>{stored});
}

TEST_F(MaterialsExport, CloudOnlyAndNoneLeaveLocalFilesBehind)
{
    const auto image = make_media("peony.png", "PNG");
    const materials items{material_with("a", {"https://example.com/v", image})};
    material_export_options cloud_only;
    cloud_only.material_export_media_export_mode = material_export_media_mode_cloud_only;
    ASSERT_EQ(material_file_utils::export_materials_file(items, cloud_only, export_file), 0);
    // A single string means that only the materials were written. The local image is neither
    // carried along nor, as the next line shows, still named by the material.
    EXPECT_EQ(strings_in_export(), 1U);
    EXPECT_EQ(import().material_items[0]->media().items(), std::vector<std::string>{"https://example.com/v"});

    material_export_options none;
    none.material_export_media_export_mode = material_export_media_mode_none;
    ASSERT_EQ(material_file_utils::export_materials_file(items, none, export_file), 0);
    EXPECT_EQ(strings_in_export(), 1U);
    // In this mode the link is dropped too, so the material arrives without any media.
    EXPECT_TRUE(import().material_items[0]->media().empty());
}

// Many options are set at once because they touch the same members, and the results depend on the
// order in which they are applied.
TEST_F(MaterialsExport, FieldOptionsRewriteTheExportedCopyInOrder)
{
    material_export_options options;
    options.stock_link_export_mode = stock_link_id_export_mode_supplier_part_number;
    // This copies the part number over the supplier's before the blanking options act. SP-a
    // becomes PN-a, and only then is the part number itself cleared.
    options.supplier_from_part_number = true;
    options.supplier_name = "Us";
    options.blank_part_number = true;
    options.blank_manufacturer = true;
    options.blank_stock_link = true;
    options.stock_link = "https://new.example/";
    options.blank_unit_price = true;
    options.blank_stock_level = true;
    options.blank_stock_location = true;
    options.blank_supplier = true;
    const materials items{full_material("a")};
    ASSERT_EQ(material_file_utils::export_materials_file(items, options, export_file), 0);

    const auto imported = import();
    const auto& m = *imported.material_items[0];
    // The supplier was to be blanked as well, yet the given name remains: taking the supplier from
    // the part number has precedence.
    EXPECT_EQ(m.supplier(), "Us");
    EXPECT_EQ(m.supplier_part_number(), "PN-a") << "the part number before it was blanked";
    EXPECT_EQ(m.part_number(), "");
    EXPECT_EQ(m.manuf(), "");
    EXPECT_EQ(m.manuf_part_number(), "");
    EXPECT_EQ(m.stock_link(), "https://new.example/") << "the given link wins over blanking";
    // The mode first sets the id from a part number, and blanking the stock link then clears it.
    // In the opposite order the id would come back.
    EXPECT_EQ(m.stock_link_id(), "") << "blanking follows the id mode";
    EXPECT_EQ(m.stock_link_last_updated(), "");
    // Blanked numbers arrive as zero, whereas blanked texts arrive as empty texts rather than
    // null.
    EXPECT_EQ(m.unit_price(), 0.0);
    EXPECT_EQ(m.stock_level(), 0.0);
    EXPECT_EQ(m.stock_location(), "");
    // The rewriting is done on a copy, so the user's own material still has its part number.
    EXPECT_EQ(items[0]->part_number(), "PN-a");

    struct id_mode {
        stock_link_id_export_modes mode;
        const char* expected;
    };
    for (const auto& c : {id_mode{stock_link_id_export_mode_untouched, "id-a"}, id_mode{stock_link_id_export_mode_part_number, "PN-a"},
                          id_mode{stock_link_id_export_mode_supplier_part_number, "SP-a"},
                          id_mode{stock_link_id_export_mode_guid, "a"}}) {
        // Fresh options in each round leave the id mode as the only thing changed, so no blanking
        // can hide its result.
        material_export_options id_only;
        id_only.stock_link_export_mode = c.mode;
        ASSERT_EQ(material_file_utils::export_materials_file(items, id_only, export_file), 0);
        EXPECT_EQ(import().material_items[0]->stock_link_id(), c.expected) << c.mode;
    }
}

// Without a replacement supplier, blanking takes effect on both supplier members. The material's
// own part number must stay.
TEST_F(MaterialsExport, BlankSupplierBlanksTheSupplierAndItsPartNumber)
{
    material_export_options options;
    options.blank_supplier = true;
    const materials items{full_material("a")};
    ASSERT_EQ(material_file_utils::export_materials_file(items, options, export_file), 0);
    const auto imported = import();
    EXPECT_EQ(imported.material_items[0]->supplier(), "");
    EXPECT_EQ(imported.material_items[0]->supplier_part_number(), "");
    EXPECT_EQ(imported.material_items[0]->part_number(), "PN-a");
}

TEST_F(MaterialsExport, ImportingTwiceKeepsTheFilesOfTheFirstImport)
{
    const auto image = make_media("peony.png", "ORIGINAL");
    ASSERT_EQ(material_file_utils::export_materials_file(materials{material_with("a", {image})}, {}, export_file), 0);
    const auto first = import();
    // The imported file is changed between the two imports. Its new content would be lost if the
    // second import overwrote it.
    write_text(media_folder() / "peony.png", "EDITED LOCALLY");
    const auto second = import();
    EXPECT_EQ(second.failed_media, 0) << "an existing file of that name is the normal case";
    EXPECT_EQ(text_of(media_folder() / "peony.png"), "EDITED LOCALLY");
    // The second import must reuse the existing path. Choosing a new file name would leave a
    // duplicate of the media behind.
    EXPECT_EQ(second.material_items[0]->media().items(), first.material_items[0]->media().items());
}

TEST_F(MaterialsExport, ExportCutInsideAMediaEntryKeepsWhatCameBefore)
{
    const auto one = make_media("one.png", "ONE");
    const auto two = make_media("two.png", "TWO");
    ASSERT_EQ(material_file_utils::export_materials_file(materials{material_with("a", {one, two})}, {}, export_file), 0);
    auto bytes = bytes_of(export_file);
    // The last string loses its final three bytes, so its length prefix promises more than the
    // file still holds. The materials and the first image come earlier and stay intact.
    bytes.resize(bytes.size() - 3);
    write_bytes(export_file, bytes);

    const auto result = import();
    EXPECT_EQ(result.failed_media, 1);
    // The material names only the image that arrived, with no path left for the lost one.
    EXPECT_EQ(result.material_items[0]->media().items(), std::vector<std::string>{(media_folder() / "one.png").string()});
    // Nothing may be left on disk under the name of the incomplete entry.
    EXPECT_FALSE(std::filesystem::exists(media_folder() / "two.png"));
}

TEST_F(MaterialsExport, MediaThatCannotBeReadIsLeftOutAndReported)
{
    // The kernel's view of this process's memory: a regular file that opens but whose first read
    // fails, as a file on a failing disk would.
    const std::string unreadable = "/proc/self/mem";
    // The test is skipped where this path does not exist, is not a regular file, or can be read
    // after all, since it would then prove nothing.
    if (!std::filesystem::is_regular_file(unreadable) || atomic_file::read(unreadable)) {
        GTEST_SKIP() << "no file here opens but cannot be read";
    }
    const auto image = make_media("ok.png", "OK");
    // The result is neither plain success nor total failure: the export was written, but some
    // media are missing from it. The unreadable file comes first, so the export must also carry on
    // with the next one.
    ASSERT_EQ(material_file_utils::export_materials_file(materials{material_with("a", {unreadable, image})}, {}, export_file),
              material_file_utils::export_written_media_missing);
    const auto result = import();
    EXPECT_EQ(result.material_items[0]->media().items(), std::vector<std::string>{(media_folder() / "ok.png").string()});
}

TEST(MaterialMediaEntries, EqualByNameIgnoringCase)
{
    material_media_entry a;
    a.media_name = "Peony.PNG";
    material_media_entry b;
    b.media_name = "peony.png";
    material_media_entry unnamed;
    const material_media_entry_equality_comparer same;
    EXPECT_TRUE(same(&a, &b));
    // An entry without a name does not match one that has a name.
    EXPECT_FALSE(same(&a, &unnamed));
    // Two nulls count as equal, while a null and an entry do not. The comparer must therefore test
    // for null before it looks at a name.
    EXPECT_TRUE(same(static_cast<const material_media_entry*>(nullptr), nullptr));
    EXPECT_FALSE(same(&a, nullptr));
}

// A media name from an export becomes a file name in the media folder, so it has to be a bare name
// that cannot lead elsewhere.
TEST(MaterialMediaEntries, OnlyPlainNamesAreAccepted)
{
    // The list covers empty and dot names, both kinds of slash, absolute paths, and drive and
    // network prefixes. Windows forms are refused on every platform, because an export may come
    // from another system.
    for (const char* refused : {"", ".", "..", "../x.png", "..\\x.png", "/etc/passwd", "sub/x.png", "C:x.png",
                                "C:\\x.png", "\\\\server\\x.png"}) {
        EXPECT_FALSE(material_file_utils::is_plain_media_name(refused)) << refused;
    }
    // The length is given explicitly. Built from the literal alone, the view would end at the zero
    // byte and test just the letter a.
    EXPECT_FALSE(material_file_utils::is_plain_media_name(std::string_view("a\0b", 3)));
    // Two leading dots are fine when more of the name follows, so the check must not refuse by
    // prefix. Spaces and UTF-8 letters are accepted too.
    for (const char* accepted : {"peony.png", "..peony.png", "a b.mp4", "\xC3\xBC.jpg"}) {
        EXPECT_TRUE(material_file_utils::is_plain_media_name(accepted)) << accepted;
    }
}

}  // namespace
}  // namespace Skorvan::DataModels
