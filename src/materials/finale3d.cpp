/*
 * Turns CSV records into a new fire_file. The import first skips to the header row and keeps its
 * names as keys, then folds each marked data row into cues, lockout groups and tracks, and last
 * hands what it gathered to the show. The steps must run in that order, and build() moves
 * collections out, so one import object serves one run. Failures travel as exceptions and end as
 * error text beside a null show, so a partly read show is never returned.
 */
#include "materials/finale3d.h"

#include "devices/comms_constants.h"
#include "materials/csv_import_values.h"
#include "model/number_parser.h"
#include "model/sequence_math.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using DataModels::fire_file_pause_point;
using DataModels::fire_file_safety_group_item;

// Serves twice: it is the first field of the header row and, through that row, the name of the
// column where data rows carry their own marker.
constexpr std::string_view header_row_marker = "FIRING_HEADER_ROW";
constexpr std::string_view data_row_marker = "FIRING_DATA_ROW";
constexpr std::size_t max_lockout_groups = 32;
constexpr std::int64_t pins_per_module = 16;
constexpr double default_angle = 90.0;
constexpr double default_shots = 1.0;

constexpr std::string_view ignition_event_time = "Ignition Event Time";
constexpr std::string_view device_delay = "Device Delay";
constexpr std::string_view prefire_delay = "Prefire Delay";
constexpr std::string_view chain_identifier = "Chain Identifier";
constexpr std::string_view lockout_identifier = "Lockout Identifier";
constexpr std::string_view effect_name = "Effect Name";
constexpr std::string_view module_address = "Module Address";
constexpr std::string_view pin_address = "Pin Address";
constexpr std::string_view category = "Category";
constexpr std::string_view position_name = "Position Name";
constexpr std::string_view caliber = "Caliber";
constexpr std::string_view firing_notes = "Firing Notes";
constexpr std::string_view product_id = "Product ID";
constexpr std::string_view duration = "Duration";
constexpr std::string_view track_identifier = "Track Identifier";

// The columns a header row must name, in the order they are checked.
constexpr std::array<std::string_view, 16> required_columns{
    header_row_marker, ignition_event_time, device_delay, prefire_delay, chain_identifier, lockout_identifier,
    effect_name, module_address, pin_address, category, position_name, caliber, firing_notes, product_id, duration,
    track_identifier};

class import_failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(std::string message)
{
    throw import_failure(message);
}

struct data_row {
    double ignition_event_time = 0.0;
    double device_delay = 0.0;
    double prefire_delay = 0.0;
    std::string chain_identifier;
    std::string lockout_identifier;
    std::string effect_name;
    std::int64_t module_address = 0;
    std::int64_t pin_address = 0;
    std::string category;
    std::string position_name;
    double caliber = 0.0;
    double duration = 0.0;
    std::string firing_notes;
    std::string product_id;
    std::string track_identifier;

    double cue_time(double firing_pulse) const { return prefire_delay + ignition_event_time + device_delay + firing_pulse; }
};

class finale3d_import {
public:
    finale3d_import(csv_reader& reader, double firing_pulse, std::uint16_t ff_id, const wall_time_source& clock)
        : reader_(reader), firing_pulse_(firing_pulse), ff_id_(ff_id), show_date_time_(csv_import_values::date_time_text(clock.now()))
    {
    }

    finale3d_result run()
    {
        reader_.set_refuse_stray_quotes(true);
        try {
            find_header();
        } catch (const import_failure& e) {
            return {nullptr, e.what()};
        }
        try {
            read_data_rows();
        } catch (const import_failure& e) {
            return {nullptr, e.what()};
        } catch (const std::exception& e) {
            // Reached when the reader itself throws; read_data_rows() already turns row errors
            // into import_failure with their number, so it is not added twice.
            return {nullptr, std::string(e.what()) + " at line " + std::to_string(record_number_)};
        }
        return {build(), ""};
    }

private:
    [[noreturn]] void reading_failed() const
    {
        fail("Error reading record at line: " + std::to_string(record_number_));
    }

    // Reads without header names, so fields are keyed by position as text ("0", "1"). The count
    // starts at 1 and covers skipped records too, so later error messages give a record's place
    // from where the reader stood.
    void find_header()
    {
        for (record_number_ = 1;; ++record_number_) {
            const record_result record = reader_.read_record();
            if (record.result == record_result_code_error) {
                reading_failed();
            }
            // The end-of-file result is refused before the marker is looked at, so a header that
            // is the last record of the file fails: no data row could follow it.
            if (record.result != record_result_code_okay_end_of_line) {
                fail("FIRING_HEADER_ROW not found or insufficient records in file");
            }
            // The size test comes first: shorter rows are skipped, and at("0") is reached only
            // when there are fields.
            if (record.fields.size() >= required_columns.size() && record.fields.at("0").value == header_row_marker) {
                take_headers(record);
                // The return skips the loop's own increment; without this the first data row would
                // be reported with the header's number.
                ++record_number_;
                return;
            }
        }
    }

    // Data rows are keyed by the header's names. A required name given twice could key nothing;
    // other repeated or empty names (padding of spreadsheet rows) get keys of their own.
    void take_headers(const record_result& record)
    {
        std::vector<std::string> names(record.fields.size());
        for (const auto& [key, field] : record.fields) {
            names[std::stoul(key)] = field.value;
        }
        for (const auto column : required_columns) {
            if (std::ranges::find(names, column) == names.end()) {
                fail("FIRING_HEADER_ROW does not contain field: " + std::string(column));
            }
        }
        std::set<std::string> seen;
        for (std::size_t position = 0; position < names.size(); ++position) {
            // The first use of a name keeps it; a later one falls through. With empty names at
            // positions 16 and 17, the first stays empty and the second becomes the \x1F character
            // followed by 17.
            if (seen.insert(names[position]).second) {
                continue;
            }
            if (std::ranges::find(required_columns, names[position]) != required_columns.end()) {
                fail("FIRING_HEADER_ROW repeats field: " + names[position]);
            }
            names[position] = "\x1F" + std::to_string(position);
        }
        headers_ = std::move(names);
    }

    void read_data_rows()
    {
        for (;; ++record_number_) {
            const record_result record = reader_.read_record(headers_);
            if (record.result == record_result_code_error) {
                reading_failed();
            }
            // Rows without this column pass the lookup quietly; like rows with another marker they
            // are skipped but still counted.
            const auto marker = record.fields.find(std::string(header_row_marker));
            if (marker != record.fields.end() && marker->second.value == data_row_marker) {
                try {
                    add_row(read_row(record));
                } catch (const std::exception& e) {
                    fail(std::string(e.what()) + " at line " + std::to_string(record_number_));
                }
            }
            // Tested after the row is handled, so a last row is not lost when the file ends right
            // behind it.
            if (record.result == record_result_code_okay_end_of_file) {
                return;
            }
        }
    }

    static const std::string& column(const record_result& record, std::string_view name)
    {
        const auto found = record.fields.find(std::string(name));
        if (found == record.fields.end()) {
            fail(std::string(name) + " not retrieved");
        }
        return found->second.value;
    }

    static double time_column(const record_result& record, std::string_view name)
    {
        const auto value = DataModels::number_parser::parse_decimal(column(record, name));
        if (!value) {
            fail(std::string(name) + " has a bad format");
        }
        return *value;
    }

    // Values outside 0 to 65535 are called badly formatted, the others outside 1 to `highest` out
    // of range: for a pin, 70000 gives the first message, 0 and 17 the second.
    static std::int64_t address_column(const record_result& record, std::string_view name, std::int64_t highest)
    {
        const auto value = DataModels::number_parser::parse_integer(column(record, name));
        if (!value || *value < 0 || *value > 0xFFFF) {
            fail(std::string(name) + " has a bad format");
        }
        if (*value < 1 || *value > highest) {
            fail(std::string(name) + " is out of range");
        }
        return *value;
    }

    static data_row read_row(const record_result& record)
    {
        data_row row;
        row.ignition_event_time = time_column(record, ignition_event_time);
        row.device_delay = time_column(record, device_delay);
        row.prefire_delay = time_column(record, prefire_delay);
        row.chain_identifier = column(record, chain_identifier);
        row.lockout_identifier = column(record, lockout_identifier);
        row.effect_name = column(record, effect_name);
        row.module_address = address_column(record, module_address, comms_constants::firing_addresses_supported);
        row.pin_address = address_column(record, pin_address, pins_per_module);
        row.category = column(record, category);
        row.position_name = column(record, position_name);
        try {
            row.caliber = finale3d::calibre_string_to_double(column(record, caliber));
        } catch (const std::invalid_argument&) {
            fail(std::string(caliber) + " is not well formed");
        }
        const auto read_duration = DataModels::number_parser::parse_decimal(column(record, duration));
        if (!read_duration) {
            fail(std::string(duration) + " is not well formed");
        }
        row.duration = *read_duration;
        row.firing_notes = column(record, firing_notes);
        row.product_id = column(record, product_id);
        row.track_identifier = column(record, track_identifier);
        return row;
    }

    // Returns the bit of the identifier's group, adding a group on first use. Groups are numbered
    // from 0 in order of appearance, so the third new identifier gets number 2 and mask 4, and
    // later rows with that identifier find the same group. An empty identifier belongs to no
    // group, and a 33rd distinct one fails the import because the mask has 32 bits.
    std::uint32_t lockout_mask(const std::string& identifier)
    {
        if (identifier.empty()) {
            return 0;
        }
        auto group = std::ranges::find(lockout_groups_, std::optional<std::string>(identifier), &fire_file_safety_group_item::group_name);
        if (group == lockout_groups_.end()) {
            if (lockout_groups_.size() >= max_lockout_groups) {
                fail("Too many material safety groups to add " + identifier);
            }
            // The number is the size before the push. push_back may move the storage, so the
            // iterator is fetched anew.
            lockout_groups_.push_back({identifier, static_cast<std::int32_t>(lockout_groups_.size())});
            group = lockout_groups_.end() - 1;
        }
        // Shifting an unsigned one keeps group 31, the highest bit, well defined.
        return std::uint32_t{1} << static_cast<std::uint32_t>(group->group_number);
    }

    // Builds a new object on each call, so a cue's original and changes can be altered separately.
    std::shared_ptr<fire_file_cue_content> make_content(const data_row& row, std::uint32_t mask) const
    {
        auto content = std::make_shared<fire_file_cue_content>();
        content->cue_time = DataModels::round_to_thousandths_half_even(row.cue_time(firing_pulse_));
        content->material_guid = std::string();
        content->material_part_number = row.product_id;
        content->material_is_switch = false;
        content->material_label_description = row.product_id;
        content->material_description = row.effect_name;
        content->material_type = row.category;
        content->material_calibre = row.caliber;
        content->material_shots = default_shots;
        content->material_duration = row.duration;
        content->material_lift_time = row.prefire_delay;
        content->material_safety_group_assignments = mask;
        content->position_safety_group_assignments = 0;
        content->angle = default_angle;
        content->position_name = row.position_name;
        content->hint = row.firing_notes;
        // The CSV counts modules and pins from 1, the show from 0: module 1, pin 16 becomes
        // address 0, cue 15. address_column() has refused 0, so neither subtraction goes below
        // zero.
        content->set_firing_address(static_cast<std::uint16_t>(row.module_address - 1));
        content->set_cue(static_cast<std::int32_t>(row.pin_address - 1));
        return content;
    }

    // Folds one row into the import. Track and lockout group are registered before the pin lookup,
    // so a row that merges into an earlier cue still counts for its pause point and group.
    void add_row(const data_row& row)
    {
        if (!row.track_identifier.empty()) {
            // try_emplace leaves a known track untouched, so the smaller time is then kept: 12.0
            // followed by 9.5 leaves 9.5. This is the ignition time alone, without delays or
            // firing pulse.
            const auto [track, added] = tracks_.try_emplace(row.track_identifier, row.ignition_event_time);
            if (!added) {
                track->second = std::min(track->second, row.ignition_event_time);
            }
        }
        const std::uint32_t mask = lockout_mask(row.lockout_identifier);
        // While importing, every cue's original and changes hold the same address and cue.
        const auto key = static_cast<std::uint32_t>((row.module_address - 1) << 8 | (row.pin_address - 1));
        // Pins take only 0 to 15 here, so they cannot run into the address shifted by 8: module 2,
        // pin 3 gives 1 << 8 | 2 = 258.
        if (const auto earlier = cue_by_pin_.find(key); earlier != cue_by_pin_.end()) {
            // Only the later row's chain identifier is tested; the earlier row is already stored
            // as a cue.
            if (row.chain_identifier.empty()) {
                fail("Duplicate cue for module address: " + std::to_string(row.module_address) +
                     ", pin address: " + std::to_string(row.pin_address));
            }
            merge(*cues_[earlier->second], row, mask);
            return;
        }
        auto cue = std::make_shared<fire_file_cue>();
        cue->set_original(make_content(row, mask));
        cue->set_changes(make_content(row, mask));
        // The size before the push is the index the cue is about to get, so these two lines must
        // keep their order.
        cue_by_pin_.emplace(key, cues_.size());
        cues_.push_back(std::move(cue));
    }

    // A chained row joins the cue already on its pin: its lockout group, and its time when earlier.
    void merge(fire_file_cue& cue, const data_row& row, std::uint32_t mask) const
    {
        // Groups accumulate: a cue with mask 1 joined by a row with mask 4 ends with 5. Both
        // contents get the same change, so original and changes still agree after the import.
        cue.original()->material_safety_group_assignments |= mask;
        cue.changes()->material_safety_group_assignments |= mask;
        const double time = row.cue_time(firing_pulse_);
        if (cue.original()->cue_time > time) {
            cue.original()->cue_time = time;
            cue.changes()->cue_time = time;
        }
    }

    std::shared_ptr<fire_file> build()
    {
        std::vector<fire_file_pause_point> pause_points;
        for (const auto& [track, time] : tracks_) {
            fire_file_pause_point point;
            point.hint = track;
            point.pause_point = time;
            point.pause_type = DataModels::fire_file_pause_reason_script;
            pause_points.push_back(std::move(point));
        }
        // The map yields tracks by name and the sort is stable, so tracks with equal times stay in
        // name order.
        std::ranges::stable_sort(pause_points, {}, &fire_file_pause_point::pause_point);

        auto show = std::make_shared<fire_file>();
        show->file_version = 1;
        show->title = "Finale3DGeneric";
        show->location = "Not defined";
        show->client = "Not defined";
        show->show_date_time = show_date_time_;
        show->firing_pulse = firing_pulse_;
        show->ff_id = ff_id_;
        show->audio_waveforms = std::vector<fire_file::waveform>();
        show->pause_points = std::move(pause_points);
        show->material_safety_groups = std::move(lockout_groups_);
        show->position_safety_groups = std::vector<fire_file_safety_group_item>();
        show->set_cues(std::make_shared<observable_collection<fire_file_cue>>(std::move(cues_)));
        return show;
    }

    csv_reader& reader_;
    const double firing_pulse_;
    const std::uint16_t ff_id_;
    const std::string show_date_time_;
    std::size_t record_number_ = 1;
    std::vector<std::string> headers_;
    std::vector<std::shared_ptr<fire_file_cue>> cues_;
    std::unordered_map<std::uint32_t, std::size_t> cue_by_pin_;  // (address << 8 | cue) -> index in cues_
    std::vector<fire_file_safety_group_item> lockout_groups_;
    std::map<std::string, double> tracks_;  // earliest ignition time of each track
};

}  // namespace

finale3d_result finale3d::generic_csv_to_firing_file(csv_reader& reader, double firing_pulse, std::uint16_t ff_id,
                                                     const wall_time_source& clock)
{
    // Catches what run() lets through, such as exceptions other than import_failure from the
    // header search or from building the show; their text gets no record number.
    try {
        return finale3d_import(reader, firing_pulse, ff_id, clock).run();
    } catch (const std::exception& e) {
        return {nullptr, e.what()};
    }
}

// A missing calibre is told from a missing unit by the trimmed text: "" and "NA" have no unit and
// give 0, while "75" has none either but throws. Other text without a digit throws too.
double finale3d::calibre_string_to_double(std::string_view text)
{
    const auto calibre = csv_import_values::read_calibre(text);
    const std::string_view trimmed = csv_import_values::trim(text);
    const bool zero = trimmed.empty() || trimmed == "NA";
    if (!calibre || (!zero && calibre->unit == csv_import_values::calibre_unit::none)) {
        throw std::invalid_argument("Calibre is not well formed: " + std::string(text));
    }
    return calibre->number;
}

}  // namespace Skorvan
