/*
 * Checks the conversion of a whole Finale 3D export into a firing file: cues, pause points, safety
 * groups and error messages. A test gives just the column values it cares about; show_file adds a
 * title, a blank record and the header, and the fixture passes the text through a csv_reader to
 * the converter. Tests of good files use show, which expects no error, while the Finale3dFailures
 * table uses import and compares the exact message. A manual clock makes the show date
 * predictable.
 */
#include "materials/csv_import_values.h"
#include "materials/finale3d.h"

#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::fire_file;
using row_values = std::map<std::string, std::string>;

// These 16 columns alone make an acceptable header. The failure table removes one to get a header
// that is too short.
const std::vector<std::string> required_header{
    "FIRING_HEADER_ROW", "Ignition Event Time", "Device Delay", "Prefire Delay", "Chain Identifier",
    "Lockout Identifier", "Effect Name", "Module Address", "Pin Address", "Category", "Position Name",
    "Caliber", "Firing Notes", "Product ID", "Duration", "Track Identifier"};

// A header as real exports write it: the required columns in another order among many others.
std::vector<std::string> export_header()
{
    return {"FIRING_HEADER_ROW", "Event ID", "Module Address", "Pin Address", "Ignition Event Time", "Prefire Delay",
            "Device Delay", "Effect Name", "Product ID", "Category", "Caliber", "Duration", "Position Name",
            "Chain Identifier", "Lockout Identifier", "Firing Notes", "Track Identifier", "Rail", "Angle", "Pan",
            "Tilt", "Color", "Part Number", "Vendor", "Cost", "Shots", "Height", "Width", "Notes"};
}

// Built by appending: GCC 12 in Release warns falsely about "text" + std::string.
std::string numbered(std::string_view prefix, int number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Quotes a value only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: 3" is written as "3""". Without this, calibres in inches would make the record
// malformed.
std::string csv_field(const std::string& value)
{
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// An empty list gives a bare line break, which show_file uses as its blank record.
std::string csv_line(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += csv_field(fields[i]);
    }
    return line + "\r\n";
}

// A data row: sensible defaults, overridden by `values`, in the order of `header`.
std::string data_line(const std::vector<std::string>& header, const row_values& values)
{
    // Module 1, pin 1 is the default, so a test with several unchained rows has to give each its
    // own address or the import fails on a duplicate.
    row_values row{{"FIRING_HEADER_ROW", "FIRING_DATA_ROW"}, {"Ignition Event Time", "10"}, {"Device Delay", "0"},
                   {"Prefire Delay", "0"}, {"Module Address", "1"}, {"Pin Address", "1"}, {"Caliber", "75mm"},
                   {"Duration", "2"}};
    for (const auto& [name, value] : values) {
        row[name] = value;
    }
    std::vector<std::string> fields;
    for (const auto& name : header) {
        // A column with neither a default nor an override gets an empty field, because operator[]
        // creates an empty string. A value whose name is not in the header is dropped without
        // notice, so a misspelt column name in a test has no effect.
        fields.push_back(row[name]);
    }
    return csv_line(fields);
}

std::string show_file(const std::vector<row_values>& rows, const std::vector<std::string>& header = export_header())
{
    // The error messages count these leading records, so adding or removing one shifts every line
    // number expected of a file built here.
    std::string text = csv_line({"Finale 3D show export"}) + csv_line({}) + csv_line(header);
    for (const auto& row : rows) {
        text += data_line(header, row);
    }
    return text;
}

class Finale3d : public ::testing::Test {
protected:
    // Sets the clock to a fixed moment, 20000 days after its epoch, so that the show date does not
    // depend on when the test runs.
    Finale3d() { clock_.set(testing::manual_wall_time_source::time_point(std::chrono::hours(24 * 20000))); }

    // Returns the raw result, failed or not. The default pulse of 0.05 goes into the expected cue
    // times, since the converter adds it to each, so changing it here breaks those numbers.
    finale3d_result import(std::string text, double pulse = 0.05, std::uint16_t ff_id = 77)
    {
        csv_reader reader(log_);
        reader.read_string(std::move(text));
        return finale3d::generic_csv_to_firing_file(reader, pulse, ff_id, clock_);
    }

    // Records a failure if there is any error text, then hands back an empty file in place of a
    // null pointer, so the calling test can go on and report its own mismatches.
    std::shared_ptr<fire_file> show(std::string text, double pulse = 0.05)
    {
        auto result = import(std::move(text), pulse);
        EXPECT_EQ(result.error_str, "");
        return result.ff ? result.ff : std::make_shared<fire_file>();
    }

    // Gives the editable side of a cue entry. The reference points into the file, so the caller
    // must keep the file alive while using it. An index past the end throws from at() and fails
    // the test.
    static const DataModels::fire_file_cue_content& cue(const fire_file& ff, std::size_t index)
    {
        return *ff.cues()->at(index)->changes();
    }

    debug_log log_;
    testing::manual_wall_time_source clock_;
};

TEST_F(Finale3d, BuildsTheShowFromDataRows)
{
    const auto ff = show(show_file({{{"Ignition Event Time", "10"}, {"Device Delay", "0.003"}, {"Prefire Delay", "1.2"},
                                     {"Module Address", "3"}, {"Pin Address", "16"}, {"Effect Name", "Red peony"},
                                     {"Product ID", "P-75"}, {"Category", "Shell"}, {"Position Name", "Barge 1"},
                                     {"Caliber", "3\""}, {"Duration", "4.5"}, {"Firing Notes", "Opening"},
                                     {"Lockout Identifier", "Front"}}}));
    EXPECT_EQ(ff->file_version, 1);
    EXPECT_EQ(ff->title, "Finale3DGeneric");
    EXPECT_EQ(ff->location, "Not defined");
    EXPECT_EQ(ff->client, "Not defined");
    EXPECT_EQ(ff->show_date_time, csv_import_values::date_time_text(clock_.now()));
    EXPECT_EQ(ff->firing_pulse, 0.05);
    EXPECT_EQ(ff->ff_id, 77);
    ASSERT_TRUE(ff->audio_waveforms.has_value());
    EXPECT_TRUE(ff->audio_waveforms->empty());
    EXPECT_TRUE(ff->position_safety_groups->empty());
    ASSERT_EQ(ff->material_safety_groups->size(), 1U);
    EXPECT_EQ((*ff->material_safety_groups)[0].group_name, "Front");

    ASSERT_EQ(ff->cues()->size(), 1U);
    const auto& entry = *ff->cues()->at(0);
    // The original and the editable content must be two objects; if they were shared, an edit
    // would alter the original too.
    EXPECT_NE(entry.original(), entry.changes());
    const auto& c = *entry.changes();
    // Ignition 10 + prefire 1.2 + device delay 0.003 + firing pulse 0.05 = 11.253.
    EXPECT_EQ(c.cue_time, 11.253);
    EXPECT_EQ(c.material_lift_time, 1.2);
    // Addresses count from 1 in the export and from 0 in the firing file: module 3 becomes 2 and
    // pin 16 becomes 15.
    EXPECT_EQ(c.firing_address(), 2);
    EXPECT_EQ(c.cue(), 15);
    EXPECT_EQ(c.material_guid, "");
    EXPECT_EQ(c.material_part_number, "P-75");
    // The product ID fills both the part number and the label; the effect name goes into the
    // description.
    EXPECT_EQ(c.material_label_description, "P-75");
    EXPECT_EQ(c.material_description, "Red peony");
    EXPECT_EQ(c.material_type, "Shell");
    EXPECT_DOUBLE_EQ(c.material_calibre, 76.2);
    // The row leaves Shots and Angle empty, yet the cue gets 1 shot here and an angle of 90 below.
    EXPECT_EQ(c.material_shots, 1.0);
    EXPECT_EQ(c.material_duration, 4.5);
    // Group assignments are a bit mask: the first lockout identifier met, "Front", takes bit 0,
    // hence 1.
    EXPECT_EQ(c.material_safety_group_assignments, 1U);
    EXPECT_EQ(c.position_safety_group_assignments, 0U);
    EXPECT_EQ(c.angle, 90.0);
    EXPECT_EQ(c.position_name, "Barge 1");
    EXPECT_EQ(c.hint, "Opening");
    EXPECT_FALSE(c.wiring_group.has_value());
    EXPECT_FALSE(c.material_is_switch);
}

TEST_F(Finale3d, SkipsRowsBeforeTheHeaderAndNonDataRowsAfterIt)
{
    // The three-field FIRING_HEADER_ROW must not be taken for the header; the search goes on to
    // the full one. The subtotal and blank records between the data rows are passed over, not
    // reported as errors.
    const auto header = export_header();
    const std::string text = csv_line({"Title", "My show"}) + "\r\n" + csv_line({"FIRING_HEADER_ROW", "too", "short"}) +
                             csv_line(header) + data_line(header, {{"Pin Address", "1"}}) + csv_line({"SUBTOTAL", "x"}) +
                             "\r\n" + data_line(header, {{"Pin Address", "2"}});
    const auto ff = show(text);
    ASSERT_EQ(ff->cues()->size(), 2U);
    // The second data row has pin 2, which is stored as 1; this shows that it was the row after
    // the subtotal that was read.
    EXPECT_EQ(cue(*ff, 1).cue(), 1);
}

TEST_F(Finale3d, LineFeedsAndAByteOrderMarkImportAlike)
{
    std::string text = show_file({{{"Pin Address", "1"}}, {{"Pin Address", "2"}}});
    std::string lf;
    for (const char c : text) {
        if (c != '\r') {
            lf += c;
        }
    }
    // Covers bare line feeds, and a UTF-8 byte order mark before either kind of line ending. The
    // mark lands in the title record, ahead of the header.
    for (const std::string& variant : {lf, "\xEF\xBB\xBF" + lf, "\xEF\xBB\xBF" + text}) {
        EXPECT_EQ(show(variant)->cues()->size(), 2U);
    }
}

// Here the header is the very first record. The lists must still exist, but be empty.
TEST_F(Finale3d, HeaderWithRequiredColumnsOnlyAndNoRowsGivesAnEmptyShow)
{
    const auto ff = show(csv_line(required_header));
    EXPECT_TRUE(ff->cues()->empty());
    EXPECT_TRUE(ff->pause_points->empty());
    EXPECT_TRUE(ff->material_safety_groups->empty());
}

TEST_F(Finale3d, ChainedRowsMergeKeepingTheEarlierUnroundedTime)
{
    // Rows 1, 3 and 4 share module 3, pin 5. Row 3 has a chain identifier and an earlier time, so
    // it moves the cue from 10.05 to 9.0501 and adds group B. Row 4 is later and has no lockout,
    // so it changes nothing.
    const auto ff = show(show_file({
        {{"Module Address", "3"}, {"Pin Address", "5"}, {"Ignition Event Time", "10"}, {"Lockout Identifier", "A"}},
        {{"Module Address", "1"}, {"Pin Address", "1"}, {"Ignition Event Time", "1"}},
        {{"Module Address", "3"}, {"Pin Address", "5"}, {"Ignition Event Time", "9.0001"}, {"Lockout Identifier", "B"},
         {"Chain Identifier", "C1"}, {"Effect Name", "ignored"}},
        {{"Module Address", "3"}, {"Pin Address", "5"}, {"Ignition Event Time", "12"}, {"Chain Identifier", "C1"}},
    }));
    ASSERT_EQ(ff->cues()->size(), 2U);
    const auto& merged = *ff->cues()->at(0);
    // The merged time is expected as the plain sum, 9.0501; rounding to milliseconds would give
    // 9.05 and fail. Original and changes are both updated, so the merge does not look like an
    // edit.
    EXPECT_EQ(merged.original()->cue_time, 9.0001 + 0.05);
    EXPECT_EQ(merged.changes()->cue_time, 9.0001 + 0.05);
    // A is bit 0 and B is bit 1, so the mask is 1 | 2 = 3.
    EXPECT_EQ(merged.original()->material_safety_group_assignments, 3U);
    EXPECT_EQ(merged.changes()->material_safety_group_assignments, 3U);
    // The first row had no effect name, and the chained row's name is not copied into the cue.
    EXPECT_EQ(merged.changes()->material_description, "");
    // Rows keep their order, not sorted by time.
    EXPECT_EQ(cue(*ff, 1).cue_time, 1.05);
}

TEST_F(Finale3d, TracksBecomePausePointsAtTheirEarliestIgnition)
{
    const auto ff = show(show_file({{{"Pin Address", "1"}, {"Track Identifier", "A"}, {"Ignition Event Time", "10"}},
                                    {{"Pin Address", "2"}, {"Track Identifier", "B"}, {"Ignition Event Time", "7"}},
                                    {{"Pin Address", "3"}, {"Track Identifier", "A"}, {"Ignition Event Time", "5"},
                                     {"Prefire Delay", "1"}}}));
    ASSERT_EQ(ff->pause_points->size(), 2U);
    EXPECT_EQ((*ff->pause_points)[0].hint, "A");
    // Track A has ignitions at 10 and 5, and the smaller counts. It is the bare ignition time:
    // neither the prefire delay of 1 nor the firing pulse is added, unlike a cue time.
    EXPECT_EQ((*ff->pause_points)[0].pause_point, 5.0);
    EXPECT_EQ((*ff->pause_points)[1].hint, "B");
    EXPECT_EQ((*ff->pause_points)[1].pause_point, 7.0);
    EXPECT_EQ((*ff->pause_points)[0].pause_type, DataModels::fire_file_pause_reason_script);
}

TEST_F(Finale3d, NegativeTimesAreAllowed)
{
    const auto ff = show(show_file({{{"Ignition Event Time", "-1.5"}, {"Device Delay", "-0.25"}}}));
    // -1.5 - 0.25 + 0.05 = -1.7; the result is not raised to zero.
    EXPECT_EQ(cue(*ff, 0).cue_time, -1.7);
}

// The mask has 32 bits, so 32 names are the limit; many_lockouts(33) in the failure table goes one
// past it. Sixteen pins to a module keep every address distinct, so no duplicate error gets in
// first.
TEST_F(Finale3d, ThirtyTwoLockoutGroupsFit)
{
    std::vector<row_values> rows;
    for (int i = 0; i < 32; ++i) {
        rows.push_back({{"Module Address", std::to_string(i / 16 + 1)}, {"Pin Address", std::to_string(i % 16 + 1)},
                        {"Lockout Identifier", numbered("L", i)}});
    }
    const auto ff = show(show_file(rows));
    // L31 is the 32nd name and takes bit 31.
    EXPECT_EQ(cue(*ff, 31).material_safety_group_assignments, 0x80000000U);
}

struct failing_finale_file {
    std::string_view name;
    std::string text;
    std::string error;
};

// Lets GoogleTest name a failing case instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const failing_finale_file& f)
{
    return out << f.name;
}

// Finale3d is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Finale3dFailures : public Finale3d, public ::testing::WithParamInterface<failing_finale_file> {};

// The table fixes the line between two messages: module 257 is a number out of range, but 70000
// does not fit 16 bits and counts as a bad format. For the short row the message names Device
// Delay, although Prefire Delay is the first missing column, so the order in which fields are read
// matters here.
TEST_P(Finale3dFailures, GiveTheMessageAndNoShow)
{
    // Calls import directly, since show would record the expected error as a failure.
    const auto result = import(GetParam().text);
    EXPECT_FALSE(result.ff);
    EXPECT_EQ(result.error_str, GetParam().error);
}

std::vector<std::string> without(std::vector<std::string> header, const std::string& name)
{
    std::erase(header, name);
    return header;
}

// Renaming a required column makes it missing, while renaming "Rail" to "Caliber" makes a required
// column appear twice. The header is taken by value, so the caller's list stays as it was.
std::vector<std::string> replaced(std::vector<std::string> header, const std::string& name, const std::string& by)
{
    std::ranges::replace(header, name, by);
    return header;
}

// With 33 rows the last one, L32, is record 3 + 33 = 36, the line its error message must name.
std::string many_lockouts(int count)
{
    std::vector<row_values> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"Module Address", std::to_string(i / 16 + 1)}, {"Pin Address", std::to_string(i % 16 + 1)},
                        {"Lockout Identifier", numbered("L", i)}});
    }
    return show_file(rows);
}

// Records 1 and 2 are a title and a blank line, 3 the header: the first data row is record 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Finale3dFailures,
    ::testing::Values(
        failing_finale_file{"no_header", csv_line({"a", "b"}) + csv_line({"c"}),
                            "FIRING_HEADER_ROW not found or insufficient records in file"},
        failing_finale_file{"header_of_fifteen_fields", csv_line(without(required_header, "Track Identifier")),
                            "FIRING_HEADER_ROW not found or insufficient records in file"},
        failing_finale_file{"header_without_line_break", csv_line({"title"}) + [] {
                                std::string line = csv_line(required_header);
                                // Cuts off the CR LF. All 16 columns are there, but a header
                                // record that the file ends without a line break must count as not
                                // found.
                                return line.substr(0, line.size() - 2);
                            }(),
                            "FIRING_HEADER_ROW not found or insufficient records in file"},
        failing_finale_file{"header_lacks_track", show_file({}, replaced(export_header(), "Track Identifier", "Track")),
                            "FIRING_HEADER_ROW does not contain field: Track Identifier"},
        failing_finale_file{"caliber_in_lower_case", show_file({}, replaced(export_header(), "Caliber", "caliber")),
                            "FIRING_HEADER_ROW does not contain field: Caliber"},
        failing_finale_file{"required_column_twice", show_file({}, replaced(export_header(), "Rail", "Caliber")),
                            "FIRING_HEADER_ROW repeats field: Caliber"},
        failing_finale_file{"module_zero", show_file({{{"Module Address", "0"}}}), "Module Address is out of range at line 4"},
        failing_finale_file{"module_257", show_file({{}, {{"Module Address", "257"}}}), "Module Address is out of range at line 5"},
        failing_finale_file{"module_not_a_number", show_file({{{"Module Address", "one"}}}),
                            "Module Address has a bad format at line 4"},
        failing_finale_file{"module_beyond_16_bits", show_file({{{"Module Address", "70000"}}}),
                            "Module Address has a bad format at line 4"},
        failing_finale_file{"pin_17", show_file({{{"Pin Address", "17"}}}), "Pin Address is out of range at line 4"},
        failing_finale_file{"bad_ignition_time", show_file({{{"Ignition Event Time", "ten"}}}),
                            "Ignition Event Time has a bad format at line 4"},
        failing_finale_file{"group_separator_in_time", show_file({{{"Ignition Event Time", "1,000"}}}),
                            "Ignition Event Time has a bad format at line 4"},
        failing_finale_file{"nan_delay", show_file({{{"Device Delay", "NaN"}}}), "Device Delay has a bad format at line 4"},
        failing_finale_file{"bad_prefire", show_file({{{"Prefire Delay", ""}}}), "Prefire Delay has a bad format at line 4"},
        failing_finale_file{"caliber_without_unit", show_file({{{"Caliber", "75"}}}), "Caliber is not well formed at line 4"},
        failing_finale_file{"bad_duration", show_file({{{"Duration", "long"}}}), "Duration is not well formed at line 4"},
        failing_finale_file{"short_row", show_file({}) + csv_line({"FIRING_DATA_ROW", "1", "1", "1", "10"}),
                            "Device Delay not retrieved at line 4"},
        failing_finale_file{"duplicate_pin", show_file({{{"Module Address", "3"}, {"Pin Address", "5"}},
                                                        {{"Module Address", "3"}, {"Pin Address", "5"}}}),
                            "Duplicate cue for module address: 3, pin address: 5 at line 5"},
        failing_finale_file{"thirty_three_lockouts", many_lockouts(33), "Too many material safety groups to add L32 at line 36"},
        failing_finale_file{"unterminated_quote", show_file({{}}) + "FIRING_DATA_ROW,\"10", "Error reading record at line: 5"},
        failing_finale_file{"stray_quote", show_file({{}, {{"Pin Address", "2"}}}) + "FIRING_DATA_ROW,a\"b\"\r\n",
                            "Error reading record at line: 6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Finale3d, CalibresByTheirUnits)
{
    // An inch is 25.4 mm, so 3" gives 76.2. "NA" gives 0 instead of an error.
    const auto ff = show(show_file({{{"Pin Address", "1"}, {"Caliber", "3\""}},
                                    {{"Pin Address", "2"}, {"Caliber", "NA"}},
                                    {{"Pin Address", "3"}, {"Caliber", "100mm"}}}));
    EXPECT_DOUBLE_EQ(cue(*ff, 0).material_calibre, 76.2);
    EXPECT_EQ(cue(*ff, 1).material_calibre, 0.0);
    EXPECT_EQ(cue(*ff, 2).material_calibre, 100.0);
}

TEST_F(Finale3d, RepeatedAndEmptyExtraColumnsAreHarmless)
{
    auto header = export_header();
    // "Notes" now appears twice and two columns have no name. Repeats are refused only for the
    // columns the import needs, such as Caliber in the failure table.
    header.insert(header.end(), {"Notes", "", ""});
    EXPECT_EQ(show(show_file({{}}, header))->cues()->size(), 1U);
}

}  // namespace
}  // namespace Skorvan
