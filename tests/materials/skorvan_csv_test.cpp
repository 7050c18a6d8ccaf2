/*
 * Feeds small CSV texts through csv_reader and skorvan_csv_to_firing_file and checks the show, the
 * warnings or the error that comes back. The fixture holds a fixed clock and two routes: show()
 * for texts that must import, and import() for the raw result. In each text a "_fields" record
 * names the columns for the records of its kind that follow, so the order of records matters.
 * Successful cases are single tests, while failures sit in one table that pairs each text with its
 * exact message.
 */
#include "materials/csv_import_values.h"
#include "materials/skorvan_csv.h"
#include "model/number_formatter.h"

#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::fire_file;

// The shortest info part that imports: a show needs both a file version of 1 and a firing pulse
// above 0.
constexpr std::string_view info_header = "info_fields,file_version,firing_pulse";
constexpr std::string_view info_record = "info,1,0.05";
// These are the three columns a cue cannot do without; the failure table leaves each out in turn.
constexpr std::string_view cue_header = "cue_fields,cue_time,firing_address,cue_number";

// Puts the line end after each record, the last one included, so an empty record becomes a blank
// line. For example, {"a", "b"} gives "a\r\nb\r\n".
std::string lines(std::initializer_list<std::string_view> records, std::string_view line_end = "\r\n")
{
    std::string text;
    for (const auto record : records) {
        text.append(record).append(line_end);
    }
    return text;
}

class SkorvanCsv : public ::testing::Test {
protected:
    // The clock stands 20000 whole days after the epoch, so a show without a date gets the same
    // default on each run.
    SkorvanCsv() { clock_.set(testing::manual_wall_time_source::time_point(std::chrono::hours(24 * 20000))); }

    // Each call builds its own reader, so no text or column list carries over from an earlier
    // import in the same test.
    skorvan_csv_result import(std::string text)
    {
        csv_reader reader(log_);
        reader.read_string(std::move(text));
        return skorvan_csv::skorvan_csv_to_firing_file(reader, clock_);
    }

    // Imports and expects a show.
    std::shared_ptr<fire_file> show(std::string text)
    {
        // A failed import is reported by the checks, and an empty show is returned in place of
        // null so that the caller can still dereference it. The warnings are replaced on each call
        // and belong to the latest import only.
        auto result = import(std::move(text));
        EXPECT_EQ(result.error_str, "");
        EXPECT_TRUE(result.ff) << result.error_str;
        warnings_ = result.warnings;
        return result.ff ? result.ff : std::make_shared<fire_file>();
    }

    // Reads the changes() content, not the original() one. The index counts cues in the finished
    // show, which is sorted by time, and so may differ from their order in the text.
    const DataModels::fire_file_cue_content& cue(const fire_file& ff, std::size_t index)
    {
        return *ff.cues()->at(index)->changes();
    }

    debug_log log_;
    testing::manual_wall_time_source clock_;
    std::vector<std::string> warnings_;
};

TEST_F(SkorvanCsv, EveryRecordKindBuildsTheShow)
{
    // One record of each kind, with all the cue columns in use. The comment record comes before
    // any header and holds a quoted comma and doubled quotes, so it must be parsed as proper CSV
    // and then dropped.
    const auto ff = show(lines({
        "comment,anything,\"goes, \"\"here\"\"\"",
        "info_fields,file_version,title,location,client,show_date_time,firing_pulse,ff_id",
        "info,1,New Year,Harbour,City Council,2026-12-31 23:50,0.05,4242",
        "cue_fields,cue_time,firing_address,cue_number,material_guid,material_part_number,material_is_switch,"
        "material_label_description,material_description,material_type,material_calibre,material_shots,"
        "material_duration,material_lift_time,material_safety_group_assignments,position_safety_group_assignments,"
        "angle,position_name,wiring_group,hint",
        "cue,12.5,3,4,{0F8FAD5B-D9CB-469F-A165-70867728950E},P-100,false,Comet red,Red comet,Comet,75mm,1,2.5,1.5,"
        "Red|Blue,Left,45,Pos A,WG1,Opening",
        "pause_point_fields,pause_time,hint",
        "pause_point,30,Speech",
    }));
    EXPECT_EQ(ff->file_version, 1);
    EXPECT_EQ(ff->title, "New Year");
    EXPECT_EQ(ff->location, "Harbour");
    EXPECT_EQ(ff->client, "City Council");
    // The text gives no seconds, so the stored form fills them in as ":00".
    EXPECT_EQ(ff->show_date_time, "2026-12-31 23:50:00");
    EXPECT_EQ(ff->firing_pulse, 0.05);
    EXPECT_EQ(ff->ff_id, 4242);
    EXPECT_EQ(ff->audio_frames, 0U);
    // The waveform list has to be present but empty, which is not the same as an optional without
    // a value.
    ASSERT_TRUE(ff->audio_waveforms.has_value());
    EXPECT_TRUE(ff->audio_waveforms->empty());

    ASSERT_EQ(ff->cues()->size(), 1U);
    const auto& entry = *ff->cues()->at(0);
    EXPECT_NE(entry.original(), entry.changes());  // two separate contents
    const auto& c = *entry.changes();
    EXPECT_EQ(c.cue_time, 12.5);
    // The file counts addresses and cues from 1 and the show from 0, so 3 becomes 2 here and cue
    // number 4 becomes 3 below.
    EXPECT_EQ(c.firing_address(), 2);
    EXPECT_EQ(c.cue(), 3);
    // The braces are removed and the letters turned to lower case, giving GUIDs one stored form.
    EXPECT_EQ(c.material_guid, "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(c.material_part_number, "P-100");
    EXPECT_FALSE(c.material_is_switch);
    EXPECT_EQ(c.material_label_description, "Comet red");
    EXPECT_EQ(c.material_description, "Red comet");
    EXPECT_EQ(c.material_type, "Comet");
    // Only the number of "75mm" is kept; the unit is dropped.
    EXPECT_EQ(c.material_calibre, 75.0);
    EXPECT_EQ(c.material_shots, 1.0);
    EXPECT_EQ(c.material_duration, 2.5);
    EXPECT_EQ(c.material_lift_time, 1.5);
    // Each name owns one bit, given out in order of appearance: Red is 1 and Blue is 2, which
    // makes 3. Positions are numbered on their own, so Left gets 1 again.
    EXPECT_EQ(c.material_safety_group_assignments, 3U);
    EXPECT_EQ(c.position_safety_group_assignments, 1U);
    EXPECT_EQ(c.angle, 45.0);
    EXPECT_EQ(c.position_name, "Pos A");
    // The wiring_group column is accepted as a known name, yet its value "WG1" is not carried into
    // the cue.
    EXPECT_FALSE(c.wiring_group.has_value());
    EXPECT_EQ(c.hint, "Opening");
    EXPECT_EQ(entry.original()->material_description, "Red comet");

    ASSERT_EQ(ff->pause_points->size(), 1U);
    EXPECT_EQ((*ff->pause_points)[0].pause_point, 30.0);
    EXPECT_EQ((*ff->pause_points)[0].hint, "Speech");
    EXPECT_EQ((*ff->pause_points)[0].pause_type, DataModels::fire_file_pause_reason_script);
    EXPECT_EQ(ff->material_safety_groups->size(), 2U);
    ASSERT_EQ(ff->position_safety_groups->size(), 1U);
    EXPECT_EQ((*ff->position_safety_groups)[0].group_name, "Left");
    EXPECT_TRUE(warnings_.empty());
}

// Optional columns may be missing altogether. The angle then becomes 90 instead of 0, and the show
// date is taken from the clock.
TEST_F(SkorvanCsv, DefaultsForAbsentColumnsAndShowValues)
{
    const auto ff = show(lines({info_header, info_record, cue_header, "cue,1,1,1"}));
    EXPECT_EQ(ff->title, "");
    EXPECT_EQ(ff->ff_id, 0);
    EXPECT_EQ(ff->show_date_time, csv_import_values::date_time_text(clock_.now()));
    const auto& c = cue(*ff, 0);
    EXPECT_EQ(c.angle, 90.0);
    EXPECT_EQ(c.material_guid, "");
    EXPECT_EQ(c.hint, "");
    EXPECT_EQ(c.material_calibre, 0.0);
    EXPECT_EQ(c.material_safety_group_assignments, 0U);
}

// Record types and column names match whatever their case, while titles and hints must come
// through letter for letter.
TEST_F(SkorvanCsv, KeywordsAndColumnNamesInAnyCaseValuesKeepTheirs)
{
    const auto ff = show(lines({"INFO_FIELDS,File_Version,FIRING_PULSE,Title", "Info,1,0.05,MiXeD",
                                "Cue_Fields,Cue_Time,FIRING_ADDRESS,cue_number,Hint", "CUE,1,1,1,KeepMe"}));
    EXPECT_EQ(ff->title, "MiXeD");
    EXPECT_EQ(cue(*ff, 0).hint, "KeepMe");
}

TEST_F(SkorvanCsv, LineFeedsAndAByteOrderMarkImportAlike)
{
    // The later cue is written first, so finding time 1 at index 0 shows that both records were
    // read and then sorted. The loop tries both line ends, each with and without the UTF-8 byte
    // order mark, which would otherwise stick to the first keyword.
    const std::initializer_list<std::string_view> records{info_header, info_record, cue_header, "cue,2,1,1", "cue,1,1,2"};
    for (const std::string& text : {lines(records), lines(records, "\n"), "\xEF\xBB\xBF" + lines(records, "\n"),
                                    "\xEF\xBB\xBF" + lines(records)}) {
        const auto ff = show(text);
        ASSERT_EQ(ff->cues()->size(), 2U);
        EXPECT_EQ(cue(*ff, 0).cue_time, 1.0);
    }
}

// A show with only its info record is valid and has empty lists.
TEST_F(SkorvanCsv, ShowWithoutCuesOrPausePoints)
{
    const auto ff = show(lines({info_header, info_record}));
    EXPECT_TRUE(ff->cues()->empty());
    EXPECT_TRUE(ff->pause_points->empty());
}

TEST_F(SkorvanCsv, ValuesAreRoundedShiftedAndRangeChecked)
{
    // Times are rounded to three decimals: 1.23456 becomes 1.235, and 0.0625, which binary holds
    // exactly, is a true tie. Address 256 and cue 16 are the highest allowed and become 255 and
    // 15. The second record is the earlier one, so it comes out at index 0.
    const auto ff = show(lines({info_header, info_record, cue_header, "cue,1.23456,256,16", "cue,0.0625,1,1"}));
    EXPECT_EQ(cue(*ff, 0).cue_time, 0.062);  // a tie goes to the even neighbour
    EXPECT_EQ(cue(*ff, 1).cue_time, 1.235);
    EXPECT_EQ(cue(*ff, 1).firing_address(), 255);
    EXPECT_EQ(cue(*ff, 1).cue(), 15);
}

TEST_F(SkorvanCsv, UnderscoreColumnsAreSkippedAndColumnListsMayBeReplaced)
{
    // A column whose name starts with an underscore still takes up a cell, but its content is
    // ignored. The second cue_fields record replaces the first from there on, so "2,1,3" is read
    // as cue 2, address 1, time 3. That cue is earlier than the one at 5 and moves to the front.
    const auto ff = show(lines({
        info_header,
        info_record,
        "cue_fields,_notes,cue_time,firing_address,cue_number",
        "cue,\"anything, \"\"at all\"\"\",5,1,1",
        "cue_fields,cue_number,firing_address,cue_time,hint",
        "cue,2,1,3,second list",
    }));
    ASSERT_EQ(ff->cues()->size(), 2U);
    EXPECT_EQ(cue(*ff, 0).cue_time, 3.0);
    EXPECT_EQ(cue(*ff, 0).cue(), 1);
    EXPECT_EQ(cue(*ff, 0).hint, "second list");
    EXPECT_EQ(cue(*ff, 1).cue_time, 5.0);
}

TEST_F(SkorvanCsv, EmptyHeaderCellsKeepColumnsInPlaceAndTrailingOnesAreNotRequired)
{
    // The empty header cell keeps its place, so "ignored" is passed over and 2 still lands in
    // firing_address. The three empty cells at the end do not count towards the required fields;
    // if they did, this record would be refused as too short.
    const auto ff = show(lines({info_header, info_record, "cue_fields,cue_time,,firing_address,cue_number,,,",
                                "cue,4,ignored,2,3"}));
    EXPECT_EQ(cue(*ff, 0).cue_time, 4.0);
    EXPECT_EQ(cue(*ff, 0).firing_address(), 1);
    EXPECT_EQ(cue(*ff, 0).cue(), 2);
}

TEST_F(SkorvanCsv, SafetyGroupListsNumberNamesByFirstAppearance)
{
    // Red, Blue and Green get the bits 1, 2 and 4, so the second cue has 2 + 4 = 6. The space
    // before Green is trimmed, and the empty entries after "red||" create no group. Names are
    // compared with their case, so red becomes a fourth group with bit 8.
    const auto ff = show(lines({info_header, info_record, "cue_fields,cue_time,firing_address,cue_number,material_safety_group_assignments",
                                "cue,1,1,1,Red|Blue", "cue,2,1,2,Blue| Green", "cue,3,1,3,red||"}));
    EXPECT_EQ(cue(*ff, 0).material_safety_group_assignments, 3U);
    EXPECT_EQ(cue(*ff, 1).material_safety_group_assignments, 6U);
    EXPECT_EQ(cue(*ff, 2).material_safety_group_assignments, 8U);  // red is not Red
    const auto& groups = *ff->material_safety_groups;
    ASSERT_EQ(groups.size(), 4U);
    EXPECT_EQ(groups[0].group_name, "Red");
    EXPECT_EQ(groups[1].group_name, "Blue");
    EXPECT_EQ(groups[2].group_name, "Green");
    EXPECT_EQ(groups[2].group_number, 2);
}

TEST_F(SkorvanCsv, CuesAndPausePointsComeOutSortedAndSharedPinsAreKept)
{
    // Both cues use address 1 and cue 1 at different times. Neither is dropped or merged, and the
    // pause points are sorted by time just as the cues are.
    const auto ff = show(lines({info_header, info_record, cue_header, "pause_point_fields,pause_time", "cue,9,1,1",
                                "cue,3,1,1", "pause_point,20", "pause_point,10"}));
    ASSERT_EQ(ff->cues()->size(), 2U);
    EXPECT_EQ(cue(*ff, 0).cue_time, 3.0);
    EXPECT_EQ(cue(*ff, 1).cue_time, 9.0);
    EXPECT_EQ((*ff->pause_points)[0].pause_point, 10.0);
    EXPECT_EQ((*ff->pause_points)[1].pause_point, 20.0);
}

TEST_F(SkorvanCsv, WarnsOfCuesFiredBeforeTheStartAndOfPausePointsTheyStraddle)
{
    // With a pulse of 0.5 and no lift time, a cue fires half a second before its cue time, so the
    // one at 0.25 would fire at -0.25. A pause point counts as straddled when it lies after the
    // firing start and up to the cue time, the cue time included. The switch has a duration of 1
    // because a switch without one is refused.
    show(lines({
        info_header,
        "info,1,0.5",
        "cue_fields,cue_time,firing_address,cue_number,material_lift_time,material_is_switch,material_duration",
        "pause_point_fields,pause_time,hint",
        "pause_point,9.5,at start",  // exactly at the firing start of the first cue: no warning
        "pause_point,10,at cue",     // exactly at its cue time: a warning
        "cue,10,2,3,0,false,0",      // fires at 9.5
        "cue,10,1,1,0,true,1",       // a switch never straddles
        "cue,0.25,1,2,0,false,0",    // fires before the start
    }));
    ASSERT_EQ(warnings_.size(), 2U);
    // This warning comes first although its cue is the last record: records are judged as they are
    // read, pause points against the finished show. The straddle message gives address and cue as
    // written in the file, counted from 1.
    EXPECT_EQ(warnings_[0], "CUE record has a firing time that is before the start at line 9");
    EXPECT_EQ(warnings_[1],
              "CUE straddles a pause point - unintended? Cue time: 10, FA: 2, CUE: 3, PAUSE POINT: 0010.000, PAUSE HINT: at cue");
}

TEST_F(SkorvanCsv, NumbersFollowTheUsersDecimalSeparator)
{
    // The formatter is shared by the whole process, so the old one is put back before the
    // expectations and later tests see no change. The decimals are quoted because the comma also
    // separates the cells.
    const auto previous = DataModels::number_formatter::current();
    DataModels::number_formatter::set_current(DataModels::number_formatter(","));
    const auto ff = show(lines({info_header, "info,1,\"0,05\"", cue_header, "cue,\"1,5\",1,1"}));
    // With a comma as the separator, a point is an error and is not taken as a second way to write
    // decimals.
    const auto refused = import(lines({info_header, "info,1,0.05"}));
    DataModels::number_formatter::set_current(previous);
    EXPECT_EQ(ff->firing_pulse, 0.05);
    EXPECT_EQ(cue(*ff, 0).cue_time, 1.5);
    EXPECT_EQ(refused.error_str, "INFO record has bad FIRING_PULSE field: 0.05 at line 2");
}

// One row of the failure table: the name becomes the test's suffix, the text is imported, and the
// error must match in full, line included.
struct failing_file {
    std::string_view name;
    std::string text;
    std::string error;
};

// GoogleTest prints parameters through this operator, so a failing row shows its short name
// instead of a raw dump of the struct.
std::ostream& operator<<(std::ostream& out, const failing_file& f)
{
    return out << f.name;
}

class SkorvanCsvFailures : public SkorvanCsv, public ::testing::WithParamInterface<failing_file> {};

// An error must leave no show at all, not one built from the records before it.
TEST_P(SkorvanCsvFailures, GiveTheMessageAndLineAndNoShow)
{
    const auto result = import(GetParam().text);
    EXPECT_FALSE(result.ff);
    EXPECT_EQ(result.error_str, GetParam().error);
}

std::string with_cue_columns(std::string_view columns, std::string_view record)
{
    return lines({info_header, info_record, columns, record});
}

// Builds distinct names joined by bars: a count of 3 gives "g0|g1|g2". With 33 the last is g32,
// the name the table expects in the message.
std::string many_groups(int count)
{
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += i > 0 ? "|g" : "g";
        list += std::to_string(i);
    }
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkorvanCsvFailures,
    ::testing::Values(
        failing_file{"blank_line_inside", lines({info_header, "", info_record}), "Unexpected record type:  at line 2"},
        failing_file{"blank_line_after_the_end", lines({info_header, info_record, ""}), "Unexpected record type:  at line 3"},
        failing_file{"unknown_type", lines({"cues,1"}), "Unexpected record type: cues at line 1"},
        failing_file{"misspelt_cue_column", lines({info_header, info_record, "cue_fields,Cue_Tme"}),
                     "Unknown cue field: Cue_Tme at line 3"},
        failing_file{"unknown_info_column", lines({"info_fields,colour"}), "Unknown info field: colour at line 1"},
        failing_file{"unknown_pause_column", lines({"pause_point_fields,pause"}), "Unknown pause point field: pause at line 1"},
        failing_file{"info_without_header", lines({info_record}), "INFO record but no prior INFO_FIELDS format at line 1"},
        failing_file{"cue_without_header", lines({info_header, info_record, "cue,1,1,1"}),
                     "CUE record but no prior CUE_FIELDS format at line 3"},
        failing_file{"pause_without_header", lines({"pause_point,1"}),
                     "PAUSE_POINT record but no prior PAUSE_POINT_FIELDS format at line 1"},
        failing_file{"short_info", lines({info_header, "info,1"}),
                     "INFO record has fewer fields than defined for its INFO_FIELDS format at line 2"},
        failing_file{"short_cue", with_cue_columns(cue_header, "cue,1,1"),
                     "CUE record has fewer fields than defined for its CUE_FIELDS format at line 4"},
        failing_file{"short_pause", lines({"pause_point_fields,pause_time,hint", "pause_point,1"}),
                     "PAUSE_POINT record has fewer fields than defined for its PAUSE_POINT_FIELDS format at line 2"},
        failing_file{"pulse_after_cue", lines({"info_fields,file_version", "info,1", cue_header, "cue,1,1,1"}),
                     "FIRING_PULSE must be defined before a cue is at line 4"},
        failing_file{"second_equal_pulse", lines({info_header, info_record, info_record}),
                     "INFO record has more than one FIRING_PULSE field: 0.05 at line 3"},
        failing_file{"zero_pulse", lines({info_header, "info,1,0"}), "INFO record has bad FIRING_PULSE field: 0 at line 2"},
        failing_file{"negative_pulse", lines({info_header, "info,1,-1"}), "INFO record has bad FIRING_PULSE field: -1 at line 2"},
        failing_file{"no_pulse", lines({"info_fields,file_version", "info,1"}),
                     "INFO FIRING_PULSE is expected to be more than 0 at line 3"},
        failing_file{"no_version", lines({"info_fields,firing_pulse", "info,0.05"}),
                     "INFO FILE_VERSION is expected to be 1 at line 3"},
        failing_file{"version_two", lines({info_header, "info,2,0.05"}), "INFO FILE_VERSION is expected to be 1 at line 3"},
        failing_file{"bad_version", lines({info_header, "info,one,0.05"}), "INFO record has bad FILE_VERSION field: one at line 2"},
        failing_file{"bad_date", lines({"info_fields,show_date_time", "info,31/12/2026"}),
                     "INFO record has bad SHOW_DATE_TIME field: 31/12/2026 at line 2"},
        failing_file{"ff_id_too_big", lines({"info_fields,ff_id", "info,65536"}), "INFO record has bad FF_ID field: 65536 at line 2"},
        failing_file{"repeated_keyword", lines({"info_fields,file_version,info_fields", "info,1,x"}),
                     "INFO record has unknown field: info_fields at line 2"},
        failing_file{"address_zero", with_cue_columns(cue_header, "cue,1,0,1"), "CUE record has bad FIRING_ADDRESS field: 0 at line 4"},
        failing_file{"address_257", with_cue_columns(cue_header, "cue,1,257,1"),
                     "CUE record has bad FIRING_ADDRESS field: 257 at line 4"},
        failing_file{"cue_17", with_cue_columns(cue_header, "cue,1,1,17"), "CUE record has bad CUE_NUMBER field: 17 at line 4"},
        failing_file{"no_cue_number", with_cue_columns("cue_fields,cue_time,firing_address", "cue,1,1"),
                     "CUE record has bad CUE_NUMBER field: 0 at line 4"},
        failing_file{"no_address", with_cue_columns("cue_fields,cue_time,cue_number", "cue,1,1"),
                     "CUE record has bad FIRING_ADDRESS field: 0 at line 4"},
        failing_file{"no_cue_time", with_cue_columns("cue_fields,firing_address,cue_number", "cue,1,1"),
                     "CUE record has bad CUE_TIME field: -1 at line 4"},
        failing_file{"negative_cue_time", with_cue_columns(cue_header, "cue,-0.5,1,1"),
                     "CUE record has bad CUE_TIME field: -0.5 at line 4"},
        failing_file{"group_separator_in_time", with_cue_columns(cue_header, "cue,\"1,000.5\",1,1"),
                     "CUE record has bad CUE_TIME field: 1,000.5 at line 4"},
        failing_file{"nan_time", with_cue_columns(cue_header, "cue,NaN,1,1"), "CUE record has bad CUE_TIME field: NaN at line 4"},
        failing_file{"empty_guid", with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_guid", "cue,1,1,1,"),
                     "Material GUID is incorrectly formatted at line 4"},
        failing_file{"bad_switch", with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_is_switch", "cue,1,1,1,yes"),
                     "CUE record has bad MATERIAL_IS_SWITCH field: yes at line 4"},
        failing_file{"calibre_without_digits",
                     with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_calibre", "cue,1,1,1,big"),
                     "CUE record has bad MATERIAL_CALIBRE field: big at line 4"},
        failing_file{"negative_shots", with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_shots", "cue,1,1,1,-1"),
                     "CUE record has bad MATERIAL_SHOTS field: -1 at line 4"},
        failing_file{"bad_duration", with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_duration", "cue,1,1,1,x"),
                     "CUE record has bad MATERIAL_DURATION field: x at line 4"},
        failing_file{"bad_lift_time",
                     with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_lift_time", "cue,1,1,1,-2"),
                     "CUE record has bad MATERIAL_LIFT_TIME field: -2 at line 4"},
        failing_file{"negative_angle", with_cue_columns("cue_fields,cue_time,firing_address,cue_number,angle", "cue,1,1,1,-1"),
                     "CUE record has bad ANGLE field: -1 at line 4"},
        failing_file{"switch_without_duration",
                     with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_is_switch", "cue,1,1,1,true"),
                     "CUE record has bad MATERIAL_DURATION field for a switch operation: 0 at line 4"},
        failing_file{"thirty_three_groups",
                     with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_safety_group_assignments",
                                      "cue,1,1,1," + many_groups(33)),
                     "Too many safety groups to add g32 at line 4"},
        failing_file{"no_pause_time", lines({"pause_point_fields,hint", "pause_point,x"}),
                     "PAUSE_POINT record has bad PAUSE_TIME field: -1 at line 2"},
        failing_file{"bad_pause_time", lines({"pause_point_fields,pause_time", "pause_point,-1"}),
                     "PAUSE_POINT record has bad PAUSE_TIME field: -1 at line 2"},
        failing_file{"unterminated_quote", lines({info_header, info_record, cue_header, "cue,1,1,1", "cue,\"2,1,2"}),
                     "CSV record is malformed (unterminated or stray quote) at line 5"},
        failing_file{"stray_quote", lines({info_header, info_record, cue_header, "cue,1,1\"x\",1"}),
                     "CSV record is malformed (unterminated or stray quote) at line 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkorvanCsv, SwitchWithTheShortestDurationIsAccepted)
{
    const auto ff = show(with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_is_switch,material_duration",
                                          "cue,1,1,1,TRUE,0.001"));
    EXPECT_TRUE(cue(*ff, 0).material_is_switch);
}

// Group numbers 0 to 31 fill the 32-bit mask completely, so all its bits are set. A 33rd name has
// no bit left, which is why the table expects it to fail.
TEST_F(SkorvanCsv, ThirtyTwoGroupsFit)
{
    const auto ff = show(with_cue_columns("cue_fields,cue_time,firing_address,cue_number,material_safety_group_assignments",
                                          "cue,1,1,1," + many_groups(32)));
    EXPECT_EQ(cue(*ff, 0).material_safety_group_assignments, 0xFFFFFFFFU);
}

}  // namespace
}  // namespace Skorvan
