/*
 * Turns a CSV stream into a show in one pass. Each record is dispatched on its lower-cased first
 * field: header records set the column order for the data records after them, and data records
 * fill the show's fields, cues and pause points held by one importer object. Checks that need the
 * whole file, such as the version and cues that overlap pause points, run after the last record,
 * followed by sorting and the assembly of the show. Problems with the content are thrown and end
 * in a result without a show, while warnings gather along the way and leave only with a successful
 * result.
 */
#include "materials/skorvan_csv.h"

#include "devices/comms_constants.h"
#include "materials/csv_import_values.h"
#include "materials/skorvan_csv_safety_group_parser.h"
#include "model/number_formatter.h"
#include "model/number_parser.h"
#include "model/sequence_math.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using DataModels::fire_file_cue;
using DataModels::fire_file_cue_content;
using DataModels::fire_file_pause_point;

// Cue numbers run from 1 to 16 in the file; make_content stores them one lower, as 0 to 15.
constexpr std::int64_t cues_per_unit = 16;
constexpr double default_angle = 90.0;
// Smallest duration accepted for a switch cue. The comparison is strict, so exactly 0.001 passes.
constexpr double shortest_switch_duration = 0.001;
constexpr std::string_view malformed_record_message = "CSV record is malformed (unterminated or stray quote)";

// These tables are in lower case because read_header lowers a name before looking it up. Each one
// starts with the header keyword itself, since read_header checks position 0 along with the other
// columns.
constexpr std::array<std::string_view, 8> info_names{"info_fields", "file_version", "title", "location",
                                                     "client", "show_date_time", "firing_pulse", "ff_id"};
constexpr std::array<std::string_view, 20> cue_names{
    "cue_fields", "cue_time", "firing_address", "cue_number", "material_guid", "material_part_number",
    "material_is_switch", "material_label_description", "material_description", "material_type",
    "material_calibre", "material_shots", "material_duration", "material_lift_time",
    "material_safety_group_assignments", "position_safety_group_assignments", "angle", "position_name",
    "wiring_group", "hint"};
constexpr std::array<std::string_view, 3> pause_point_names{"pause_point_fields", "pause_time", "hint"};

// One kind of data record with its header keyword and messages.
struct record_kind {
    std::string_view header_keyword;
    std::string_view label;  // as the messages name the record
    // A view of one of the tables above, which live as long as the program, so nothing is copied
    // or owned here.
    std::span<const std::string_view> known_names;
    std::string_view unknown_field_message;
};

constexpr record_kind info_kind{"info_fields", "INFO", info_names, "Unknown info field: "};
constexpr record_kind cue_kind{"cue_fields", "CUE", cue_names, "Unknown cue field: "};
constexpr record_kind pause_point_kind{"pause_point_fields", "PAUSE_POINT", pause_point_names, "Unknown pause point field: "};

// Thrown by fail() for content that breaks the format's rules. run() catches std::exception rather
// than this type, so errors thrown by the helpers, such as too many safety groups, end in the same
// kind of result.
class import_failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(std::string message)
{
    throw import_failure(message);
}

std::string number_text(double value)
{
    return DataModels::general_number_text(value);
}

// Column names of one record kind; position k names field k of its data records. An empty name
// keeps its position and is skipped like a "_" column.
using column_list = std::vector<std::string>;

// The empty test comes first because front() on an empty string is undefined.
bool is_skipped(const std::string& name)
{
    return name.empty() || name.front() == '_';
}

// Fields are keyed by their position written as decimal text, so the first one is under "0". For
// data records check_columns has already made sure that the record has at least as many fields as
// there are columns.
const std::string& field_at(const record_result& record, std::size_t position)
{
    return record.fields.at(std::to_string(position)).value;
}

// The values of one cue record before they become contents.
struct cue_values {
    // The defaults of cue_number, firing_address and cue_time lie outside their valid ranges on
    // purpose: when the header leaves out one of these columns the default survives and check_cue
    // refuses the cue.
    std::int64_t cue_number = 0;
    std::int64_t firing_address = 0;
    // Negative rather than 0, because 0 is a valid cue time and could not be told from a missing
    // column.
    double cue_time = -1.0;
    std::string material_guid;
    std::string material_part_number;
    bool material_is_switch = false;
    std::string material_label_description;
    std::string material_description;
    std::string material_type;
    double material_calibre = 0.0;
    double material_shots = 0.0;
    double material_duration = 0.0;
    double material_lift_time = 0.0;
    std::uint32_t material_safety_group_assignments = 0;
    std::uint32_t position_safety_group_assignments = 0;
    // Stays at 90 degrees when the header has no angle column.
    double angle = default_angle;
    std::string position_name;
    std::string hint;
};

// Good for one import: build() and run() move the gathered cues, pause points, groups and warnings
// out of the object. It keeps a reference to the reader, which must outlive it.
class skorvan_csv_import {
public:
    // The clock is read once, here. Its text stands as the show date unless an INFO record with a
    // show_date_time column replaces it.
    skorvan_csv_import(csv_reader& reader, const wall_time_source& clock)
        : reader_(reader), show_date_time_(csv_import_values::date_time_text(clock.now()))
    {
    }

    skorvan_csv_result run()
    {
        // Set before the first read so that it holds for the whole file; read_records turns the
        // reader's error code into the malformed-record message.
        reader_.set_refuse_stray_quotes(true);
        try {
            read_records();
            end_of_file_checks();
            return {build(), "", std::move(warnings_)};
        } catch (const std::exception& e) {
            return {nullptr, std::string(e.what()) + " at line " + std::to_string(record_number_), {}};
        }
    }

private:
    void read_records()
    {
        // The number goes up only after a record has been handled, so messages raised inside
        // handle() name the record being read.
        for (record_number_ = 1;; ++record_number_) {
            const record_result record = reader_.read_record();
            if (record.result == record_result_code_error) {
                fail(std::string(malformed_record_message));
            }
            const std::string type = csv_import_values::lower_case(field_at(record, 0));
            // An empty first field ends the import only together with the end-of-file code;
            // elsewhere it reaches handle() and fails as an unexpected type. A last record that
            // carries the end-of-file code but has a type is still handled, and the loop then
            // reads once more.
            if (type.empty() && record.result == record_result_code_okay_end_of_file) {
                return;
            }
            handle(type, record);
        }
    }

    void handle(const std::string& type, const record_result& record)
    {
        // Comment records need no header and may stand anywhere, even before the first header
        // record.
        if (type == "comment") {
            return;
        }
        if (type == info_kind.header_keyword) {
            // A later header of the same kind replaces the earlier one for the records that
            // follow; those already read keep the values they got. The three kinds do not affect
            // each other's columns.
            info_columns_ = read_header(info_kind, record);
        } else if (type == cue_kind.header_keyword) {
            cue_columns_ = read_header(cue_kind, record);
        } else if (type == pause_point_kind.header_keyword) {
            pause_point_columns_ = read_header(pause_point_kind, record);
        } else if (type == "info") {
            read_info(record);
        } else if (type == "cue") {
            read_cue(record);
        } else if (type == "pause_point") {
            read_pause_point(record);
        } else {
            fail("Unexpected record type: " + type);
        }
    }

    // Keeps the keyword at position 0 so that list positions equal field positions. For example
    // "CUE_FIELDS,Cue_Time,_note,," has five fields; the two empty ones at the end are dropped,
    // leaving "cue_fields", "cue_time" and "_note". An empty name between two others stays, as
    // removing it would shift the columns after it.
    static column_list read_header(const record_kind& kind, const record_result& record)
    {
        column_list columns;
        for (std::size_t position = 0; position < record.fields.size(); ++position) {
            const std::string& name = field_at(record, position);
            const std::string lower = csv_import_values::lower_case(name);
            // A misspelt column stops the import instead of being silently ignored; a leading
            // underscore is the way to carry extra columns. The message shows the name as the file
            // spells it, not the lower-cased form.
            if (!name.empty() && name.front() != '_' &&
                std::ranges::find(kind.known_names, std::string_view(lower)) == kind.known_names.end()) {
                fail(std::string(kind.unknown_field_message) + name);
            }
            columns.push_back(lower);
        }
        // Spreadsheets pad short rows with empty cells; those must not raise the field count.
        while (!columns.empty() && columns.back().empty()) {
            columns.pop_back();
        }
        return columns;
    }

    // An empty list means that no header of this kind has come yet, because a header that was read
    // keeps at least its keyword. Surplus fields are accepted: with four columns a record of three
    // fields fails, while one of five passes and its fifth field is not read.
    static void check_columns(const record_kind& kind, const column_list& columns, const record_result& record)
    {
        const std::string label(kind.label);
        if (columns.empty()) {
            fail(label + " record but no prior " + label + "_FIELDS format");
        }
        if (record.fields.size() < columns.size()) {
            fail(label + " record has fewer fields than defined for its " + label + "_FIELDS format");
        }
    }

    // Calls `take(name, text)` for every column of the record that is read.
    template <class Take>
    static void for_each_column(const column_list& columns, const record_result& record, Take&& take)
    {
        // Starts at 1 because position 0 holds the record type. Columns are taken from left to
        // right, so when a header repeats a name the later value replaces the earlier one, except
        // for firing_pulse, which refuses a second value.
        for (std::size_t position = 1; position < columns.size(); ++position) {
            if (!is_skipped(columns[position])) {
                take(columns[position], field_at(record, position));
            }
        }
    }

    [[noreturn]] static void unknown_field(const std::string& name)
    {
        fail("INFO record has unknown field: " + name);
    }

    // Zero passes. The message has to end in a colon and a space, because the refused text is
    // appended to it as it stands.
    static double decimal_at_least_zero(const std::string& text, std::string_view message)
    {
        const auto value = DataModels::number_parser::parse_decimal(text);
        if (!value || *value < 0.0) {
            fail(std::string(message) + text);
        }
        return *value;
    }

    // Both bounds are inclusive. Callers narrow the result with a cast and rely on this check: an
    // FF_ID of 65535 fits its 16 bits, and 65536 fails here instead of wrapping to 0.
    static std::int64_t integer_in(const std::string& text, std::int64_t low, std::int64_t high, std::string_view message)
    {
        const auto value = DataModels::number_parser::parse_integer(text);
        if (!value || *value < low || *value > high) {
            fail(std::string(message) + text);
        }
        return *value;
    }

    // A file may spread its details over several INFO records. Each one sets only the fields that
    // its columns name and leaves the rest as they were.
    void read_info(const record_result& record)
    {
        check_columns(info_kind, info_columns_, record);
        for_each_column(info_columns_, record, [this](const std::string& name, const std::string& text) {
            if (name == "file_version") {
                // Any 32-bit number is accepted at this point; end_of_file_checks decides whether
                // it is the supported version.
                file_version_ = static_cast<std::int32_t>(integer_in(text, std::numeric_limits<std::int32_t>::min(),
                                                                     std::numeric_limits<std::int32_t>::max(),
                                                                     "INFO record has bad FILE_VERSION field: "));
            } else if (name == "title") {
                title_ = text;
            } else if (name == "location") {
                location_ = text;
            } else if (name == "client") {
                client_ = text;
            } else if (name == "show_date_time") {
                const auto when = csv_import_values::parse_date_time(text);
                if (!when) {
                    fail("INFO record has bad SHOW_DATE_TIME field: " + text);
                }
                show_date_time_ = *when;
            } else if (name == "firing_pulse") {
                // 0.0 means "not given yet", which works because only values above zero are stored
                // below. A second value is refused since cues are checked against the pulse while
                // they are read, and all of them must be measured with the same one.
                if (firing_pulse_ != 0.0) {
                    fail("INFO record has more than one FIRING_PULSE field: " + text);
                }
                const auto pulse = DataModels::number_parser::parse_decimal(text);
                if (!pulse || *pulse <= 0.0) {
                    fail("INFO record has bad FIRING_PULSE field: " + text);
                }
                firing_pulse_ = *pulse;
            } else if (name == "ff_id") {
                ff_id_ = static_cast<std::uint16_t>(integer_in(text, 0, 65535, "INFO record has bad FF_ID field: "));
            } else {
                // Reached when "info_fields" is repeated as a later column: read_header accepts
                // that name, but no branch here reads it.
                unknown_field(name);
            }
        });
    }

    void read_pause_point(const record_result& record)
    {
        fire_file_pause_point point;
        point.hint = std::string();
        // Marks a missing pause_time column. decimal_at_least_zero cannot return a negative
        // number, so the check after the columns fails only when the column was not there.
        point.pause_point = -1.0;
        point.pause_type = DataModels::fire_file_pause_reason_script;
        check_columns(pause_point_kind, pause_point_columns_, record);
        for_each_column(pause_point_columns_, record, [&](const std::string& name, const std::string& text) {
            if (name == "hint") {
                point.hint = text;
            } else if (name == "pause_time") {
                point.pause_point = decimal_at_least_zero(text, "PAUSE_POINT record has bad PAUSE_TIME field: ");
            } else {
                unknown_field(name);
            }
        });
        if (point.pause_point < 0.0) {
            fail("PAUSE_POINT record has bad PAUSE_TIME field: " + number_text(point.pause_point));
        }
        pause_points_.push_back(std::move(point));
    }

    // Checks each value on its own as it arrives. Rules that involve several columns, or a column
    // that is missing, are left to check_cue.
    void read_cue_column(cue_values& cue, const std::string& name, const std::string& text)
    {
        if (name == "cue_time") {
            // The sign is checked before rounding, so -0.0004 is refused and does not become 0.
            // Halves go to the even thousandth: 2.0625 gives 2.062 and 2.1875 gives 2.188.
            cue.cue_time = DataModels::round_to_thousandths_half_even(
                decimal_at_least_zero(text, "CUE record has bad CUE_TIME field: "));
        } else if (name == "firing_address") {
            cue.firing_address = integer_in(text, 1, comms_constants::firing_addresses_supported,
                                            "CUE record has bad FIRING_ADDRESS field: ");
        } else if (name == "cue_number") {
            cue.cue_number = integer_in(text, 1, cues_per_unit, "CUE record has bad CUE_NUMBER field: ");
        } else if (name == "material_guid") {
            const auto guid = csv_import_values::canonical_guid(text);
            if (!guid) {
                fail("Material GUID is incorrectly formatted");
            }
            cue.material_guid = *guid;
        } else if (name == "material_part_number") {
            cue.material_part_number = text;
        } else if (name == "material_is_switch") {
            const auto is_switch = csv_import_values::parse_truth(text);
            if (!is_switch) {
                fail("CUE record has bad MATERIAL_IS_SWITCH field: " + text);
            }
            cue.material_is_switch = *is_switch;
        } else if (name == "material_label_description") {
            cue.material_label_description = text;
        } else if (name == "material_description") {
            cue.material_description = text;
        } else if (name == "material_type") {
            cue.material_type = text;
        } else if (name == "material_calibre") {
            // The converter's own message does not name the column, so its exception is replaced
            // by one in the style of the other cue errors.
            try {
                cue.material_calibre = skorvan_csv::calibre_string_to_double(text);
            } catch (const std::invalid_argument&) {
                fail("CUE record has bad MATERIAL_CALIBRE field: " + text);
            }
        } else if (name == "material_shots") {
            cue.material_shots = decimal_at_least_zero(text, "CUE record has bad MATERIAL_SHOTS field: ");
        } else if (name == "material_duration") {
            cue.material_duration = decimal_at_least_zero(text, "CUE record has bad MATERIAL_DURATION field: ");
        } else if (name == "material_lift_time") {
            cue.material_lift_time = decimal_at_least_zero(text, "CUE record has bad MATERIAL_LIFT_TIME field: ");
        } else if (name == "material_safety_group_assignments") {
            // The bits of the mask get their meaning from the parser's group list, which build()
            // hands to the show. Both must come from the same parser object.
            cue.material_safety_group_assignments = material_groups_.safety_groups_get(text);
        } else if (name == "position_safety_group_assignments") {
            cue.position_safety_group_assignments = position_groups_.safety_groups_get(text);
        } else if (name == "angle") {
            cue.angle = decimal_at_least_zero(text, "CUE record has bad ANGLE field: ");
        } else if (name == "position_name") {
            cue.position_name = text;
        } else if (name == "wiring_group") {
            // Accepted for compatibility; the firing side has no use for it.
        } else if (name == "hint") {
            cue.hint = text;
        } else {
            unknown_field(name);
        }
    }

    // Runs once all columns are in. The range checks repeat those of read_cue_column to catch
    // columns that the header left out: without cue_number the value is still 0, and the cue is
    // refused with that number in the message.
    void check_cue(const cue_values& cue)
    {
        if (cue.cue_number < 1 || cue.cue_number > cues_per_unit) {
            fail("CUE record has bad CUE_NUMBER field: " + std::to_string(cue.cue_number));
        }
        if (cue.firing_address < 1 || cue.firing_address > comms_constants::firing_addresses_supported) {
            fail("CUE record has bad FIRING_ADDRESS field: " + std::to_string(cue.firing_address));
        }
        if (cue.cue_time < 0.0) {
            fail("CUE record has bad CUE_TIME field: " + number_text(cue.cue_time));
        }
        // Except for a switch, firing begins before the cue time by the lift time plus the firing
        // pulse. A cue at 2.0 with a lift time of 2.5 and a pulse of 0.5 would have to fire at
        // -1.0. That gives a warning only, and the cue is still imported.
        const double firing_start =
            cue.material_is_switch ? cue.cue_time : cue.cue_time - (cue.material_lift_time + firing_pulse_);
        if (firing_start < 0.0) {
            warnings_.push_back("CUE record has a firing time that is before the start at line " +
                                std::to_string(record_number_));
        }
        // Other cues may have a duration of 0, which is also the value when the column is absent.
        if (cue.material_is_switch && cue.material_duration < shortest_switch_duration) {
            fail("CUE record has bad MATERIAL_DURATION field for a switch operation: " + number_text(cue.material_duration));
        }
    }

    static std::shared_ptr<fire_file_cue_content> make_content(const cue_values& cue)
    {
        auto content = std::make_shared<fire_file_cue_content>();
        content->cue_time = cue.cue_time;
        content->material_guid = cue.material_guid;
        content->material_part_number = cue.material_part_number;
        content->material_is_switch = cue.material_is_switch;
        content->material_label_description = cue.material_label_description;
        content->material_description = cue.material_description;
        content->material_type = cue.material_type;
        content->material_calibre = cue.material_calibre;
        content->material_shots = cue.material_shots;
        content->material_duration = cue.material_duration;
        content->material_lift_time = cue.material_lift_time;
        content->material_safety_group_assignments = cue.material_safety_group_assignments;
        content->position_safety_group_assignments = cue.position_safety_group_assignments;
        content->angle = cue.angle;
        content->position_name = cue.position_name;
        content->hint = cue.hint;
        // The file counts addresses and cues from 1 and the content counts from 0, so address 1
        // becomes 0 and cue 16 becomes 15. check_cue must have run first: an address of 0 would
        // wrap to 65535 in the cast.
        content->set_firing_address(static_cast<std::uint16_t>(cue.firing_address - 1));
        content->set_cue(static_cast<std::int32_t>(cue.cue_number - 1));
        return content;
    }

    void read_cue(const record_result& record)
    {
        check_columns(cue_kind, cue_columns_, record);
        // check_cue subtracts the pulse from the cue time, so the INFO record that gives it must
        // come before the first cue in the file.
        if (firing_pulse_ == 0.0) {
            fail("FIRING_PULSE must be defined before a cue is");
        }
        cue_values cue;
        for_each_column(cue_columns_, record,
                        [&](const std::string& name, const std::string& text) { read_cue_column(cue, name, text); });
        check_cue(cue);
        auto entry = std::make_shared<fire_file_cue>();
        // Two separate objects with equal values. If both shared one, an edit to the changes would
        // alter the original as well.
        entry->set_original(make_content(cue));
        entry->set_changes(make_content(cue));
        cues_.push_back(std::move(entry));
    }

    // Pause points may follow the cues they affect in the file, so the overlap test has to wait
    // until everything is read.
    void end_of_file_checks()
    {
        // The version starts at 0, so a file that never gives one fails here too.
        if (file_version_ != 1) {
            fail("INFO FILE_VERSION is expected to be 1");
        }
        // Only a file without cue records can get here with no pulse, because read_cue refuses a
        // cue before the pulse is known.
        if (firing_pulse_ == 0.0) {
            fail("INFO FIRING_PULSE is expected to be more than 0");
        }
        for (const auto& cue : cues_) {
            const auto& content = *cue->changes();
            if (content.material_is_switch) {
                continue;
            }
            const double start = content.cue_time - (firing_pulse_ + content.material_lift_time);
            for (const auto& point : pause_points_) {
                // The start is excluded and the cue time included. A cue at 10.0 with a pulse of
                // 0.5 and a lift time of 2.5 starts at 7.0: a pause point at 7.0 raises nothing,
                // while 7.5 and 10.0 do. Each overlapping pause point adds its own warning.
                if (point.pause_point > start && point.pause_point <= content.cue_time) {
                    warnings_.push_back("CUE straddles a pause point - unintended? Cue time: " + number_text(content.cue_time) +
                                        ", FA: " + std::to_string(content.firing_address_display()) +
                                        ", CUE: " + std::to_string(content.cue_display()) +
                                        ", PAUSE POINT: " + point.pause_point_str() + ", PAUSE HINT: " + point.hint.value_or(""));
                }
            }
        }
        // Stable sorts keep entries with equal times in file order. Sorting comes after the
        // overlap test, so the warnings follow the order of the file, not of time.
        std::ranges::stable_sort(pause_points_, {}, &fire_file_pause_point::pause_point);
        std::ranges::stable_sort(cues_, {}, [](const auto& cue) { return cue->changes()->cue_time; });
    }

    // Call it last and once: it moves the collected lists into the show and relies on
    // end_of_file_checks having sorted them.
    std::shared_ptr<fire_file> build()
    {
        auto show = std::make_shared<fire_file>();
        show->file_version = 1;
        show->title = title_;
        show->location = location_;
        show->client = client_;
        show->show_date_time = show_date_time_;
        show->firing_pulse = firing_pulse_;
        show->ff_id = ff_id_;
        // No column of the format describes audio, so an imported show starts with an empty list.
        show->audio_waveforms = std::vector<fire_file::waveform>();
        show->pause_points = std::move(pause_points_);
        show->material_safety_groups = std::move(material_groups_.safety_groups);
        show->position_safety_groups = std::move(position_groups_.safety_groups);
        show->set_cues(std::make_shared<observable_collection<fire_file_cue>>(std::move(cues_)));
        return show;
    }

    csv_reader& reader_;
    // Kept as a member so that run() and check_cue can both put it in their messages.
    std::size_t record_number_ = 1;

    std::int32_t file_version_ = 0;
    std::string title_;
    std::string location_;
    std::string client_;
    std::string show_date_time_;
    double firing_pulse_ = 0.0;  // 0 until the file gives one
    std::uint16_t ff_id_ = 0;

    // Empty until a header of the kind is read, which is how check_columns notices a data record
    // that comes too early.
    column_list info_columns_;
    column_list cue_columns_;
    column_list pause_point_columns_;
    // Material and position groups are numbered apart, each with its own limit of 32 names, so bit
    // 0 can stand for a different name in each mask.
    skorvan_csv_safety_group_parser material_groups_;
    skorvan_csv_safety_group_parser position_groups_;
    std::vector<std::shared_ptr<fire_file_cue>> cues_;
    std::vector<fire_file_pause_point> pause_points_;
    std::vector<std::string> warnings_;
};

}  // namespace

skorvan_csv_result skorvan_csv::skorvan_csv_to_firing_file(csv_reader& reader, const wall_time_source& clock)
{
    // run() reports its own failures; this outer catch covers the constructor, which reads the
    // clock before run() has started.
    try {
        return skorvan_csv_import(reader, clock).run();
    } catch (const std::exception& e) {
        return {nullptr, e.what(), {}};
    }
}

double skorvan_csv::calibre_string_to_double(std::string_view text)
{
    const auto calibre = csv_import_values::read_calibre(text);
    // std::invalid_argument is the one type that read_cue_column catches around this call, so
    // changing it would lose the message that names the column.
    if (!calibre) {
        throw std::invalid_argument("Calibre has no digits: " + std::string(text));
    }
    return calibre->number;
}

}  // namespace Skorvan
