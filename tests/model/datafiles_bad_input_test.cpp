// Crafted bad files for every reader: each gives the documented default (local files) or none
// (picked files), never a crash, an allocation failure or a write outside the media folder.

#include "model/adjustments_file.h"
#include "model/application_settings_utils.h"
#include "model/fire_file_utils.h"
#include "model/material_file_utils.h"
#include "model/safety_group_utils.h"
#include "model/script_utils.h"

#include "build_settings.h"
#include "model/base64.h"
#include "model/data_file.h"
#include "model/length_prefixed_string.h"
#include "model/rc4.h"

#include "datafiles_fixtures.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Skorvan::DataModels {
namespace {

using Skorvan::testing::bytes_of;
using Skorvan::testing::temporary_data_folder;
using bytes = std::vector<std::uint8_t>;

// Names both the format and the way in, since the same kind of data has other rules when loaded by
// name from the data folder than when imported from a picked file: a local load falls back to a
// default, an import gives none.
enum class reader {
    script,
    fire_file,
    materials_local,
    materials_import,
    settings_local,
    settings_import,
    material_groups_local,
    position_groups_import,
    adjustments,
};

// What the test has to know to build and place a file for one reader. An empty local_name marks a
// picked file, and place() and the kept-file check both branch on that.
struct reader_traits {
    std::string_view key;
    // Binary formats keep their envelope text in a length-prefixed string.
    bool binary;
    // Where the test puts the file: a local file of the data folder, or a picked file.
    std::string_view local_name;
};

// Materials use one key for the local file and another for the export, while the local and
// imported settings share theirs, so a wrong-key case has to borrow from a reader with a different
// key.
reader_traits traits_of(reader r)
{
    switch (r) {
    case reader::script: return {build_settings::script_file_key, false, {}};
    case reader::fire_file: return {build_settings::fire_file_key, true, {}};
    case reader::materials_local: return {build_settings::materials_file_key, false, material_file_utils::local_file_name};
    case reader::materials_import: return {build_settings::materials_export_key, true, {}};
    case reader::settings_local:
        return {build_settings::application_settings_key, false, application_settings_utils::local_file_name};
    case reader::settings_import: return {build_settings::application_settings_key, false, {}};
    case reader::material_groups_local:
        return {build_settings::material_safety_groups_key, false, material_safety_group_utils::local_file_name};
    case reader::position_groups_import: return {build_settings::position_safety_groups_key, false, {}};
    case reader::adjustments: return {build_settings::adjustments_file_key, false, {}};
    }
    return {};
}

bytes text_bytes(std::string_view text) { return bytes(text.begin(), text.end()); }

// The file as the format stores `text` (already an envelope text or deliberately not one).
bytes stored_as(reader r, std::string_view text)
{
    // Text formats are the envelope itself; binary ones put a length in front, so even deliberate
    // garbage gets a correct prefix here and fails at the layer it is meant for.
    if (!traits_of(r).binary) {
        return text_bytes(text);
    }
    bytes out;
    length_prefixed_string::write(out, text);
    return out;
}

// Enciphers with the key of r, so passing another reader than the one under test is how the
// wrong-key cases are made.
std::string envelope(reader r, const json& record) { return data_file::encode_envelope(record, traits_of(r).key); }

json wrapper(std::string_view payload_member, json payload)
{
    json w = json::object();
    w["file_version"] = 1;
    w[std::string(payload_member)] = std::move(payload);
    return w;
}

// Starts from a good record with a cue in it, so a case can spoil one member and leave the rest
// valid. The two audio counts are overwritten without touching the audio data, so they can claim
// more than the record holds.
json fire_record(std::int32_t channels, std::uint32_t frames)
{
    json record = to_json_value(*Skorvan::testing::populated_fire_file(1, 0, 0));
    record["audio_channels"] = channels;
    record["audio_frames"] = frames;
    return record;
}

// A materials export whose media entries carry the given names, each with content "X".
bytes export_with_media_names(const std::vector<std::string>& names)
{
    const std::string_view key = build_settings::materials_export_key;
    auto material = json::object();
    material["guid"] = "a";
    bytes out;
    // The file is a run of length-prefixed strings: the material list first, then two for each
    // media name, the entry and its content. A reader that refuses an entry still has to take the
    // content string after it, or it loses its place.
    length_prefixed_string::write(out, data_file::encode_envelope(wrapper("material_items", json::array({material})), key));
    for (const auto& name : names) {
        json entry{{"version", 1}, {"media_name", name}, {"original_path", "/x/" + name}, {"guids", json::array({"a"})}};
        length_prefixed_string::write(out, data_file::encode_envelope(entry, key));
        const bytes content = {'X'};
        length_prefixed_string::write(out, rc4::encrypt(base64::encode(content), key));
    }
    return out;
}

struct bad_input {
    const char* name;
    reader format;
    // A function rather than the bytes, so the file is built inside the running test and not
    // during static initialisation.
    std::function<bytes()> file;
};

// What each reader gives for a bad file: true when it is the documented result.
class BadInput : public ::testing::TestWithParam<bad_input> {
protected:
    temporary_data_folder data;
    // Picked files live outside the data folder, so whatever turns up in data was put there by the
    // reader.
    Skorvan::testing::temporary_folder picked_folder;

    std::filesystem::path place(const bad_input& c) const
    {
        const auto t = traits_of(c.format);
        const auto path = t.local_name.empty() ? picked_folder / "picked.file" : data / std::string(t.local_name);
        Skorvan::testing::write_bytes(path, c.file());
        return path;
    }

    // Nothing written outside the media folder but the file under test and what the local
    // loads set aside.
    void expect_only_media_written(const std::filesystem::path& placed) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
            const auto relative = std::filesystem::relative(entry.path(), data.path()).string();
            // The slash in media/ matters: a sibling such as media2 is not allowed. A file set
            // aside is told by .unreadable- in its name.
            const bool allowed = relative == "media" || relative.starts_with("media/") || entry.path() == placed ||
                                 relative.find(".unreadable-") != std::string::npos;
            EXPECT_TRUE(allowed) << relative;
        }
    }
};

TEST_P(BadInput, GivesTheDefaultOrNone)
{
    const bad_input& c = GetParam();
    const auto path = place(c);
    // Read before the load, since a local load may move the file to another name.
    const auto original = bytes_of(path);
    switch (c.format) {
    case reader::script: EXPECT_FALSE(script_utils::load_script_file(path)); break;
    case reader::fire_file: EXPECT_FALSE(fire_file_utils::load_fire_file(path)); break;
    case reader::materials_local: EXPECT_TRUE(material_file_utils::load_materials().empty()); break;
    case reader::materials_import: EXPECT_FALSE(material_file_utils::import_materials_file(path)); break;
    // Two label settings with the expected first type are the built-in defaults, which tells a
    // fallback from a half-read file.
    case reader::settings_local: {
        const auto settings = application_settings_utils::load_application_settings_file();
        ASSERT_EQ(settings->labels_settings.size(), 2U);
        EXPECT_EQ(settings->labels_settings[0]->label_type(), "Avery L7654");
        break;
    }
    case reader::settings_import: EXPECT_FALSE(application_settings_utils::import_application_settings_file(path)); break;
    case reader::material_groups_local: {
        const auto groups = material_safety_group_utils::load_safety_group_defaults();
        ASSERT_EQ(groups.size(), 32U);
        EXPECT_EQ(groups[0]->own_group_name(), "");
        break;
    }
    case reader::position_groups_import: EXPECT_FALSE(position_safety_group_utils::import_safety_group_file(path)); break;
    case reader::adjustments: EXPECT_FALSE(adjustments_file::load_adjustments_file(path)); break;
    }
    // Picked files are not set aside, and an empty file has nothing to lose, so both are left out
    // of this check.
    if (!original.empty() && !traits_of(c.format).local_name.empty()) {
        // An unreadable local file is kept somewhere, never lost to the next save.
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
            kept = kept || bytes_of(entry.path()) == original;
        }
        EXPECT_TRUE(kept);
    }
    expect_only_media_written(path);
}

// Taken together, the cases run through the layers of a file: nothing at all, text that is not
// Base64, a wrong key, JSON that ends early, a missing payload, then values that parse but do not
// fit their type. A row aims at one fault and keeps the layers before it good, so the name of a
// failing test points at the layer that let it through.
const bad_input cases[] = {
    {"script_empty", reader::script, [] { return bytes{}; }},
    {"script_not_base64", reader::script, [] { return text_bytes("not*base64!"); }},
    {"script_wrong_key", reader::script,
     [] { return text_bytes(envelope(reader::fire_file, wrapper("script_content", json::object()))); }},
    {"script_bad_json", reader::script, [] { return text_bytes(rc4::encrypt("{\"file_version\":2,", build_settings::script_file_key)); }},
    {"script_missing_payload", reader::script, [] { return text_bytes(envelope(reader::script, json{{"file_version", 2}})); }},
    {"script_ff_id_out_of_range", reader::script,
     [] { return text_bytes(envelope(reader::script, wrapper("script_content", json{{"ff_id", 70000}}))); }},
    {"script_text_of_wrong_kind", reader::script,
     [] { return text_bytes(envelope(reader::script, wrapper("script_content", json{{"title", 5}}))); }},

    {"fire_empty", reader::fire_file, [] { return bytes{}; }},
    {"fire_not_base64", reader::fire_file, [] { return stored_as(reader::fire_file, "not*base64!"); }},
    {"fire_wrong_key", reader::fire_file,
     [] { return stored_as(reader::fire_file, envelope(reader::script, fire_record(0, 0))); }},
    {"fire_bad_json", reader::fire_file,
     [] { return stored_as(reader::fire_file, rc4::encrypt("[1,2", build_settings::fire_file_key)); }},
    {"fire_prefix_longer_than_file", reader::fire_file, [] { return bytes{0xFF, 0x7F, 'a'}; }},
    {"fire_ff_id_out_of_range", reader::fire_file,
     [] {
         // 65535 is the largest 16-bit value; cut to 16 bits, 65536 would pass as 0.
         json record = fire_record(0, 0);
         record["ff_id"] = 65536;
         return stored_as(reader::fire_file, envelope(reader::fire_file, record));
     }},
    {"fire_cue_address_out_of_range", reader::fire_file,
     [] {
         json record = fire_record(0, 0);
         record["cues"][0]["changes"]["firing_address"] = -1;
         return stored_as(reader::fire_file, envelope(reader::fire_file, record));
     }},
    {"fire_lying_audio_size", reader::fire_file,
     [] { return stored_as(reader::fire_file, envelope(reader::fire_file, fire_record(2, 4000000000U))); }},
    {"fire_huge_channel_count", reader::fire_file,
     [] { return stored_as(reader::fire_file, envelope(reader::fire_file, fire_record(2147483647, 0))); }},
    {"fire_negative_channel_count", reader::fire_file,
     [] { return stored_as(reader::fire_file, envelope(reader::fire_file, fire_record(-2, 10))); }},
    {"fire_null_record", reader::fire_file,
     [] { return stored_as(reader::fire_file, envelope(reader::fire_file, json())); }},

    {"materials_local_not_base64", reader::materials_local, [] { return text_bytes("%%%"); }},
    {"materials_local_wrong_key", reader::materials_local,
     [] { return text_bytes(envelope(reader::materials_import, wrapper("material_items", json::array()))); }},
    {"materials_local_missing_payload", reader::materials_local,
     [] { return text_bytes(envelope(reader::materials_local, json{{"file_version", 1}})); }},
    {"materials_local_mask_out_of_range", reader::materials_local,
     [] {
         // In an unsigned 32-bit mask -1 would turn into 4294967295, all 32 bits set, so it has to
         // be refused and not converted.
         return text_bytes(envelope(reader::materials_local,
                                    wrapper("material_items", json::array({json{{"safety_group_assignments", -1}}}))));
     }},
    {"materials_import_empty", reader::materials_import, [] { return bytes{}; }},
    {"materials_import_wrong_key", reader::materials_import,
     [] { return stored_as(reader::materials_import, envelope(reader::materials_local, wrapper("material_items", json::array()))); }},
    {"materials_import_colour_out_of_range", reader::materials_import,
     [] {
         // 4294967296 is two to the power 32, one past the largest unsigned 32-bit number; cut to
         // 32 bits it would read as colour 0.
         return stored_as(reader::materials_import,
                          envelope(reader::materials_import,
                                   wrapper("material_items", json::array({json{{"predominant_colours", json::array({4294967296LL})}}}))));
     }},

    {"settings_local_bad_json", reader::settings_local,
     [] { return text_bytes(rc4::encrypt("{\"settings\":", build_settings::application_settings_key)); }},
    {"settings_local_version_out_of_range", reader::settings_local,
     [] {
         // The payload is valid but has no labels, so if the version were let through, cut to 32
         // bits as 0, the test would find no label settings instead of the two defaults.
         return text_bytes(envelope(reader::settings_local,
                                    json{{"file_version", 4294967296LL}, {"settings", json{{"labels_settings", json::array()}}}}));
     }},
    {"settings_import_empty", reader::settings_import, [] { return bytes{}; }},
    {"settings_import_missing_payload", reader::settings_import,
     [] { return text_bytes(envelope(reader::settings_import, json{{"file_version", 1}})); }},

    {"groups_local_wrong_key", reader::material_groups_local,
     [] { return text_bytes(envelope(reader::position_groups_import, wrapper("safety_groups", json::array()))); }},
    {"groups_local_number_out_of_range", reader::material_groups_local,
     [] {
         // One past 2147483647, the largest signed 32-bit number; wrapped, it would become
         // -2147483648.
         return text_bytes(envelope(reader::material_groups_local,
                                    wrapper("safety_groups", json::array({json{{"group_number", 2147483648LL}}}))));
     }},
    {"groups_import_not_base64", reader::position_groups_import, [] { return text_bytes("@@@@"); }},
    {"groups_import_missing_payload", reader::position_groups_import,
     [] { return text_bytes(envelope(reader::position_groups_import, json{{"file_version", 1}})); }},

    {"adjustments_empty", reader::adjustments, [] { return bytes{}; }},
    {"adjustments_address_out_of_range", reader::adjustments,
     [] {
         // The list sits beside file_version with no payload member around it. One bad element
         // must refuse the whole file, not just be skipped.
         return text_bytes(envelope(reader::adjustments,
                                    json{{"file_version", 1}, {"pin_board_firing_address_positions_list", json::array({65536})}}));
     }},
    {"adjustments_null_record", reader::adjustments, [] { return text_bytes(envelope(reader::adjustments, json())); }},
};

INSTANTIATE_TEST_SUITE_P(EveryReader, BadInput, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<bad_input>& info) { return std::string(info.param.name); });

// Media names that would reach outside the media folder are refused one by one; the rest of the
// export still imports.
TEST(BadMediaNames, AreRefusedAndCountedWhileGoodOnesArrive)
{
    temporary_data_folder data;
    Skorvan::testing::temporary_folder picked;
    const auto file = picked / "materials_export.skx";
    // The drive and backslash forms are plain file names on POSIX systems and are refused all the
    // same. sub/inner.png would stay inside the media folder, so the rule is a bare file name, not
    // merely a path that ends up inside.
    const std::vector<std::string> traversal = {"../escape.png", "..", "/tmp/absolute.png", "C:drive.png",
                                                "..\\escape.png", "sub/inner.png", ""};
    // The good name goes last, so it arrives only if the refusals before it do not stop the
    // import. traversal keeps its own size of 7 for the count.
    auto names = traversal;
    names.push_back("ok.png");
    Skorvan::testing::write_bytes(file, export_with_media_names(names));

    const auto result = material_file_utils::import_materials_file(file);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failed_media, static_cast<std::int32_t>(traversal.size()));
    const auto stored = (data / "media" / "ok.png").string();
    // The eight entries name the same material, and only the stored one is listed on it, by its
    // full path in the media folder and not by original_path.
    EXPECT_EQ(result->material_items[0]->media().items(), std::vector<std::string>{stored});
    // One step up from the media folder is the data folder, which the walk below covers; this
    // looks a level higher.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escape.png"));
    // Joining a folder with an absolute path gives the absolute path alone, so an unchecked join
    // would write here.
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.png"));
    std::size_t in_media = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
        EXPECT_TRUE(entry.path() == data / "media" || entry.path() == data / "media" / "ok.png") << entry.path();
        // Without the count an empty media folder would pass the walk too.
        in_media += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(in_media, 1U);
}

}  // namespace
}  // namespace Skorvan::DataModels
