// Writes the first seed inputs of every fuzz target, in each target's own input format, from the
// worked examples the tests use: frames, status replies, log records, HEX images and data files
// written by the system's own writers, one folder per target beside this file:
//
//     build/fuzz/fuzz_seed_maker tests/fuzz/seeds
#include "build_settings.h"
#include "devices/brannock.h"
#include "devices/radio_firing_unit.h"
#include "devices/firmware_test_images.h"
#include "devices/terrowin_status.h"
#include "devices/vantor_calibration_data.h"
#include "model/adjustments_file.h"
#include "model/application_settings.h"
#include "model/application_settings_utils.h"
#include "model/datafiles_fixtures.h"
#include "model/fire_file_utils.h"
#include "model/length_prefixed_string.h"
#include "model/material_file.h"
#include "model/material_file_utils.h"
#include "model/material_item.h"
#include "model/safety_group_file.h"
#include "model/safety_group_utils.h"
#include "model/script_utils.h"
#include "support/temporary_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Skorvan::fuzzing {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;
using namespace Skorvan::DataModels;

// Builds each seed by hand or through the system's own writers and stores it under the root folder
// given on the command line. The seed functions share one seed_writer, which turns a target, a
// name and bytes into a file. Each function lays its bytes down in the order the target takes them
// from its input, so a change to a target's reading needs the matching change here. Most data file
// seeds are first saved or exported to a scratch folder and read back as raw text.
// SKORVAN_DATA_DIR is pointed into that folder before the first seed is made.
class seed_writer {
public:
    explicit seed_writer(fs::path root) : root_(std::move(root)) {}

    // A file of the same name is replaced, so names have to be unique within a target. The stream
    // is a temporary, closed at the end of its statement.
    void put(const std::string& target, const std::string& name, const bytes& input)
    {
        const fs::path folder = root_ / target;
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }

    // Puts one selector byte before the text and passes the result to the overload above: form 1
    // with the text "ab" gives 01 61 62. The view carries its length, so the text may hold zero
    // bytes.
    void put(const std::string& target, const std::string& name, std::uint8_t form, std::string_view text)
    {
        bytes input{form};
        input.insert(input.end(), text.begin(), text.end());
        put(target, name, input);
    }

private:
    fs::path root_;
};

// High byte first: 0x0102 becomes 01 02.
void add_u16(bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// High half first, so 0x55545352 comes out as 55 54 53 52.
void add_u32(bytes& out, std::uint32_t v)
{
    add_u16(out, static_cast<std::uint16_t>(v >> 16));
    add_u16(out, static_cast<std::uint16_t>(v));
}

// Byte i is seed + 37 * i modulo 256, so equal arguments give equal seeds on each run: pattern(3,
// 0x50) is 50 75 9A. As 37 is odd, no value repeats within 256 bytes.
bytes pattern(std::size_t n, std::uint8_t seed)
{
    bytes out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(seed + i * 37);
    }
    return out;
}

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pending STATUS GET to the control unit, answered in one piece and in pieces, with line noise.
void serial_seeds(seed_writer& out)
{
    for (const std::size_t pieces : {1, 2, 4}) {
        bytes input;
        // The target first reads these three bytes as the address and packet type of the
        // transaction it leaves pending.
        add_u16(input, comms_constants::COMMS_ADDRESS_CIU);
        input.push_back(COMMS_PACKET_TYPE_STATUS_GET);
        // The low bit marks a raw piece and the other bits give its length: 5 >> 1 is 2.
        input.push_back(0x05);  // raw: two noise bytes
        input.push_back(0x55);
        input.push_back(0x53);
        // An even byte starts a built frame. The odd choice byte after it makes the target copy
        // the pending address, type and id, so the seed need not know the id, which is handed out
        // at run time.
        input.push_back(0x00);  // a built frame that answers
        input.push_back(0x01);
        add_u16(input, 38);
        const auto status = pattern(38, 0x50);
        input.insert(input.end(), status.begin(), status.end());
        // The target takes 1 + byte % 4 pieces, so 0, 1 and 3 give back 1, 2 and 4.
        input.push_back(static_cast<std::uint8_t>(pieces - 1));
        add_u16(input, comms_constants::COMMS_INTERFACE_UNIT_COMMS);
        // The last piece takes whatever is left, so one length fewer than the pieces follows. With
        // four pieces the first three carry 9 bytes each and the last the remainder.
        for (std::size_t i = 1; i < pieces; ++i) {
            add_u16(input, 9);
        }
        // Choice 2 has its low bit clear, so address, type and id are read from the seed, and its
        // next bit set, so the frame is marked as a reply.
        input.push_back(0x00);  // a built frame for someone else
        input.push_back(0x02);
        add_u16(input, 12);
        input.push_back(COMMS_PACKET_TYPE_STATUS_GET);
        input.push_back(3);
        add_u16(input, 4);
        add_u32(input, 0x55545352);
        // Zero means a single piece, so no piece length follows and the mask comes next.
        input.push_back(0);
        add_u16(input, comms_constants::COMMS_INTERFACE_WIRELESS);
        out.put("serial_frames", "answer_in_" + std::to_string(pieces), input);
    }
}

void status_seeds(seed_writer& out)
{
    // Each pair is the target's parser number and a reply length. The target takes the number
    // modulo 9, so 0 to 8 reach every case of its switch, with 8 as the default.
    const std::pair<std::uint8_t, std::size_t> replies[] = {
        {0, DataModels::brannock::status_length}, {0, DataModels::brannock::status_length_extended},
        {1, terrowin_status::length}, {2, vantor_status_layout.length}, {3, quellix_status_layout.length},
        {4, 10}, {5, 6}, {6, vantor_calibration_data::read_length}, {7, 1}, {8, 20}, {8, 40}};
    for (const auto& [parser, length] : replies) {
        bytes input{parser};
        // Read for every parser, but used only by 7, which looks at the low bit, and by 8.
        add_u16(input, 0x0102);
        auto reply = pattern(length, parser);
        // The pattern with seed 0 would leave 37 and 74 in these two bytes, so the firmware number
        // has to be written over it.
        if (parser == 0 && length == DataModels::brannock::status_length_extended) {
            reply[1] = 0;  // firmware 3, the extended layout
            reply[2] = 3;
        }
        input.insert(input.end(), reply.begin(), reply.end());
        out.put("status_replies", "parser_" + std::to_string(parser) + "_" + std::to_string(length), input);
    }
}

// Every record type with every data length up to the longest any type takes; merging keeps those
// that decode differently.
void unit_log_seeds(seed_writer& out)
{
    for (std::uint8_t type = 0; type < 46; ++type) {
        // The leading 0 picks the target's region scanner.
        bytes region{0};
        for (std::uint8_t length = 0; length <= 43; ++length) {
            // An even byte announces a built record. Log number, type, ticks, length and data
            // follow in that order, while the start byte, escapes and CRC are added by the target.
            region.push_back(0);
            // Lengths stay below 100, so no two records share a log number: type 2 with length 5
            // gets 205.
            add_u32(region, 100u * type + length);
            region.push_back(type);
            add_u32(region, 1000u + type);
            region.push_back(length);
            const auto data = pattern(length, type);
            region.insert(region.end(), data.begin(), data.end());
        }
        out.put("unit_logs", "records_of_type_" + std::to_string(type), region);
    }
    const std::string file =
        R"({"file_version":1,"unit_type":3,"unit_display_name":"VANTOR","unit_serial_number":6,"log_entries":[)"
        R"({"log_number":4,"system_ticks":40,"download_date":"2026-12-21 10:00:00","log_description":"old text",)"
        R"("log_data":"AAAABBIAAAAoAD0J"}]})";
    // The target takes the first byte modulo 3, and 2 leads to the log file reader.
    out.put("unit_logs", "log_file", 2, file);
}

void firmware_seeds(seed_writer& out)
{
    namespace fw = testing::firmware;
    const auto small = pattern(40, 1);
    out.put("firmware", "hex_small", 0, fw::intel_hex(small));
    out.put("firmware", "hex_crlf", 0, fw::intel_hex(small, "\r\n"));
    // In Intel HEX an extended linear record sets the upper 16 address bits for the data after it,
    // so it has to come first; here the data starts at 0x00010010.
    const std::string segmented = fw::extended_linear(1) + "\n" + fw::record(0, 0x10, small) + "\n" + fw::end_of_file() + "\n";
    out.put("firmware", "hex_extended", 0, segmented);
    out.put("firmware", "file_image", 1, fw::file_text(fw::intel_hex(small)));
    out.put("firmware", "wrapped_hex", 2, fw::intel_hex(small));
}

void data_file_seeds(seed_writer& out, const fs::path& scratch)
{
    const auto script = scratch / "show.sks";
    script_utils::save_script(testing::populated_script(2, 2), script);
    out.put("script_file", "stored", 0, file_text(script));
    // Taken from the loaded file rather than the script in memory, so the JSON describes the same
    // file as the stored seed.
    out.put("script_file", "json", 1, json_text_of(*script_utils::load_script_file(script)));

    // One show has two cues and no audio, the other a single cue with six frames in two channels.
    for (const auto& [cues, frames, channels] : {std::tuple{2, 0u, 0}, std::tuple{1, 6u, 2}}) {
        const auto ff = testing::populated_fire_file(cues, frames, channels);
        const auto encoded = *fire_file_utils::encode(*ff);
        const std::string name = std::to_string(cues) + "_cues_" + std::to_string(channels) + "_channels";
        out.put("fire_file", "stored_" + name, 0, std::string(encoded.begin(), encoded.end()));
        // The JSON form: the record text behind its 16-bit length, then the audio section.
        std::size_t at = 0;
        // This read moves the offset past the stored record text, so that the bytes copied from
        // there on are the audio section. Its result serves only as a test below.
        const auto envelope = length_prefixed_string::read(encoded, at);
        const std::string text = json_text_of(*ff);
        bytes input{1};
        add_u16(input, static_cast<std::uint16_t>(text.size()));
        input.insert(input.end(), text.begin(), text.end());
        input.insert(input.end(), encoded.begin() + static_cast<std::ptrdiff_t>(at), encoded.end());
        // The length was cut to 16 bits above, so a text of 65536 bytes or more would carry a
        // wrong length; such a seed is left out.
        if (envelope && text.size() < 0x10000) {
            out.put("fire_file", "json_" + name, input);
        }
    }

    observable_collection<material_item> items;
    // The media entry written by hand further down names these same two guids and has to follow
    // any change here.
    for (const char* guid : {"a", "b"}) {
        auto m = std::make_shared<material_item>();
        m->set_guid(guid);
        m->set_part_number(std::string("PN-") + guid);
        m->set_type("Shell 75mm/3in");
        m->set_calibre(75.0);
        m->set_duration(3.0);
        m->set_safety_group_assignments(0x80010000U);
        m->set_predominant_colours({0xFFFF0000U, 0xFF0000FFU});
        items.add(m);
    }
    material_file wrapper;
    wrapper.material_items = items;
    const std::string materials_text = to_json_text(to_json_value(wrapper));
    out.put("materials_database", "json", 1, materials_text);
    // Wraps the same text as the JSON seed, so both forms start from equal records.
    out.put("materials_database", "stored", 0, data_file::encode_envelope_text(materials_text, build_settings::materials_file_key));

    const auto media = scratch / "clip.mp4";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the export runs.
    std::ofstream(media, std::ios::binary) << "not really a film";
    // The materials text was made before this, so the JSON seeds do not contain the scratch path;
    // only the export below works on items with media.
    items[0]->media().add(media.string());
    const auto exported = scratch / "export.skme";
    material_file_utils::export_materials_file(items, material_export_options{}, exported);
    out.put("materials_export", "stored_with_media", 0, file_text(exported));
    bytes json_export{1};
    add_u16(json_export, static_cast<std::uint16_t>(materials_text.size()));
    json_export.insert(json_export.end(), materials_text.begin(), materials_text.end());
    const std::string entry = R"({"media_name":"clip.mp4","guids":["a","b"]})";
    // Both lengths come before both bodies: first that of the entry, then 5 for the media bytes
    // that spell "frame".
    add_u16(json_export, static_cast<std::uint16_t>(entry.size()));
    add_u16(json_export, 5);
    json_export.insert(json_export.end(), entry.begin(), entry.end());
    json_export.insert(json_export.end(), {'f', 'r', 'a', 'm', 'e'});
    out.put("materials_export", "json_with_media", json_export);

    const auto settings = scratch / "settings.skas";
    application_settings_utils::export_application_settings_file(*application_settings_utils::default_settings(), settings);
    out.put("application_settings", "stored", 0, file_text(settings));
    // The settings text is only the inner object, so the file's outer object with its version is
    // written around it by hand.
    out.put("application_settings", "json", 1,
            R"({"file_version":1,"settings":)" + json_text_of(*application_settings_utils::default_settings()) + "}");

    const auto material_groups = scratch / "material.sksg";
    material_safety_group_utils::export_safety_group_file(material_safety_group_file::default_list(), material_groups);
    // The kind byte goes between the form byte and the file text. It is made with a count because
    // a plain "\0" literal would turn into an empty string and the byte would be lost.
    out.put("safety_groups", "stored_material", 0, std::string(1, '\0') + file_text(material_groups));
    const auto position_groups = scratch / "position.sksg";
    position_safety_group_utils::export_safety_group_file(position_safety_group_file::default_list(), position_groups);
    out.put("safety_groups", "stored_position", 0, std::string(1, '\1') + file_text(position_groups));
    // Lists only groups 0 and 5, while the target expects 32 after a load, so this seed reaches
    // the case of a list with gaps.
    out.put("safety_groups", "json_material", 1,
            std::string(1, '\0') + R"({"file_version":1,"safety_groups":[{"group_number":0,"group_name":"Front"},)"
                                   R"({"group_number":5,"group_name":"Rear"}]})");

    observable_collection<cue_remap_entry> remaps;
    auto remap = std::make_shared<cue_remap_entry>();
    remap->set_mapped_from_firing_address(1);
    remap->set_mapped_from_cue(2);
    remap->set_mapped_to_firing_address(3);
    remap->set_mapped_to_cue(4);
    remaps.add(remap);
    observable_collection<cue_ignore_entry> ignores;
    ignores.add(std::make_shared<cue_ignore_entry>(5, 6));
    const std::vector<std::uint16_t> board{1, 2, 3};
    const auto adjustments = scratch / "adjustments.ska";
    adjustments_file::save_adjustments_file(remaps, ignores, board, adjustments);
    out.put("adjustments_file", "stored", 0, file_text(adjustments));
    // Loaded back from the stored seed's file, so both forms describe the same adjustments.
    out.put("adjustments_file", "json", 1, to_json_text(to_json_value(*adjustments_file::load_adjustments_file(adjustments))));
}

void csv_seeds(seed_writer& out)
{
    // Events 2 and 3 share module 1, pin 2 and chain C1 but differ in time, 12 and 12.2. The
    // calibers come as 75mm, 3" and NA, and the first row has a quoted note with a comma inside.
    const std::string finale =
        "Show,Exported\r\n"
        "FIRING_HEADER_ROW,Event ID,Module Address,Pin Address,Ignition Event Time,Prefire Delay,Device Delay,"
        "Effect Name,Product ID,Category,Caliber,Duration,Position Name,Chain Identifier,Lockout Identifier,"
        "Firing Notes,Track Identifier\r\n"
        "FIRING_DATA_ROW,1,1,1,10.5,0.5,0,Red peony,P-1,Shell,75mm,3,Left,,L1,\"note, quoted\",T1\r\n"
        "FIRING_DATA_ROW,2,1,2,12,0,0,Comet,P-2,Comet,3\",2.5,Right,C1,,,\r\n"
        "FIRING_DATA_ROW,3,1,2,12.2,0,0,Comet,P-2,Comet,NA,2.5,Right,C1,,,T2\r\n";
    // Each row of field names describes the data row after it, so both must be kept in step: the
    // cue row has 19 names and 19 values after its tag.
    const std::string own =
        "comment,anything,\"goes, \"\"here\"\"\"\n"
        "info_fields,file_version,title,location,client,show_date_time,firing_pulse,ff_id\n"
        "info,1,New Year,Harbour,City Council,2026-12-31 23:50,0.05,4242\n"
        "cue_fields,cue_time,firing_address,cue_number,material_guid,material_part_number,material_is_switch,"
        "material_label_description,material_description,material_type,material_calibre,material_shots,"
        "material_duration,material_lift_time,material_safety_group_assignments,position_safety_group_assignments,"
        "angle,position_name,wiring_group,hint\n"
        "cue,12.5,3,4,{0F8FAD5B-D9CB-469F-A165-70867728950E},P-100,false,Comet red,Red comet,Comet,75mm,1,2.5,1.5,"
        "Red|Blue,Left,45,Pos A,WG1,Opening\n"
        "pause_point_fields,pause_time,hint\n"
        "pause_point,30,Speech\n";
    // The literal is split after the byte order mark because a hex escape swallows all hex digits
    // that follow, and the letter a is one. The text has a line break inside quotes, a doubled
    // quote, an empty field and no final newline.
    out.put("csv_shows", "reader", 0, "\xEF\xBB\xBF" "a,b,\"c\r\nd\",e\r\n1,2,3,4\n\"x\"\"y\",,z");
    // A quote in the middle of a bare field, and text after a closing quote.
    out.put("csv_shows", "reader_strict", 4, "a,b\"c\",\"d\"e\n");
    out.put("csv_shows", "finale3d", 1, finale);
    out.put("csv_shows", "skorvan_csv", 2, own);
}

}  // namespace
}  // namespace Skorvan::fuzzing

int main(int argc, char** argv)
{
    using namespace Skorvan::fuzzing;
    // Exactly one argument is accepted; otherwise nothing is written and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    seed_writer out{fs::path(argv[1])};
    Skorvan::testing::temporary_folder scratch;
    ::setenv("SKORVAN_DATA_DIR", (scratch / "local").c_str(), 1);
    serial_seeds(out);
    status_seeds(out);
    unit_log_seeds(out);
    firmware_seeds(out);
    // The local data folder sits in this same scratch folder under the name "local", so no work
    // file may take that name.
    data_file_seeds(out, scratch.path());
    csv_seeds(out);
    return 0;
}
