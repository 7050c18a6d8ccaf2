// The script arm setup dialog's checks over a wall clock the test sets.

#include "firing/script_arm_setup_dialog.h"
#include "support/manual_time_source.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <set>

namespace Skorvan {
namespace {

// The view stands in for the dialog's controls: a test writes the user's choices into its members,
// and the dialog reads them and writes back captions, visible elements and the button state. The
// table test starts from choices that are valid as they are, lets a case alter them, presses the
// primary button and checks either the stored result or the one error image shown. The clock is
// set by hand, so results that depend on the current moment can be compared exactly. The remaining
// tests follow several presses and caption changes on one dialog.
class recording_setup_view final : public script_arm_setup_dialog_view_interface {
public:
    std::string text(std::string_view element) const override { return find(texts, element, std::string()); }
    // An element is checked when its name is in the set. Radio buttons don't exclude each other
    // here, so a test that checks one must also erase the one it replaces.
    bool is_checked(std::string_view element) const override { return checked.contains(std::string(element)); }
    std::optional<std::int32_t> selected_index(std::string_view element) const override
    {
        // An index that was never set and one stored as empty both read as no selection.
        return find(indices, element, std::optional<std::int32_t>());
    }
    // The element name is ignored, as one date and one time serve for whichever picker is asked
    // about.
    std::optional<calendar_date> selected_date(std::string_view) const override { return date; }
    std::optional<clock_time_of_day> selected_time(std::string_view) const override { return time; }
    void set_visible(std::string_view element, bool visible) override
    {
        if (visible) {
            shown.insert(std::string(element));
        } else {
            shown.erase(std::string(element));
        }
    }
    void set_primary_button_enabled(bool enabled) override { primary_enabled = enabled; }
    void set_text(std::string_view element, std::string text) override { captions[std::string(element)] = std::move(text); }

    // The transparent comparison lets find look up a string_view directly. With the default one
    // the lookup wouldn't compile, since a string_view doesn't convert to a string implicitly.
    std::map<std::string, std::string, std::less<>> captions;
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> checked;
    std::map<std::string, std::optional<std::int32_t>, std::less<>> indices;
    std::optional<calendar_date> date;
    std::optional<clock_time_of_day> time;
    // The set holds the elements that are visible now, not a history, so an image shown and later
    // hidden leaves no trace.
    std::set<std::string, std::less<>> shown;
    // It starts false, so finding it true after a press proves that the dialog enabled the button.
    bool primary_enabled = false;

private:
    template <class Map, class Value>
    static Value find(const Map& map, std::string_view element, Value otherwise)
    {
        const auto found = map.find(element);
        // The stored value is converted so that both branches have the type of the fallback, which
        // also sets the return type.
        return found == map.end() ? otherwise : Value(found->second);
    }
};

// 15 June 2026, 12:30:20 on the local clock.
std::tm the_moment()
{
    std::tm local{};
    // Years count from 1900 and months from 0, so 126 is 2026 and 5 is June.
    local.tm_year = 126;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_min = 30;
    local.tm_sec = 20;
    local.tm_isdst = -1;
    return local;
}

// The fields are read in the machine's own time zone, and -1 leaves it to mktime to decide whether
// summer time applies. The argument is a copy because mktime writes normalised fields back into
// it.
wall_time_source::time_point local(std::tm moment)
{
    moment.tm_isdst = -1;
    return std::chrono::time_point_cast<wall_time_source::clock::duration>(
        std::chrono::system_clock::from_time_t(std::mktime(&moment)));
}

// A case changes the valid starting choices through enter. The error image decides the expected
// outcome, and expect runs only when the dialog closes.
struct setup_case {
    const char* name;
    std::function<void(recording_setup_view&)> enter;
    const char* error_image;  // "" when the dialog closes
    std::function<void(const script_arm_setup&, wall_time_source::time_point now)> expect;
};

// The test framework finds this by its name and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const setup_case& c, std::ostream* os) { *os << c.name; }

class setup_table : public ::testing::TestWithParam<setup_case> {};

TEST_P(setup_table, checks_and_stores_the_choices)
{
    const auto& c = GetParam();
    testing::manual_wall_time_source wall;
    wall.set(local(the_moment()));
    script_arm_setup_dialog dialog(wall);
    recording_setup_view view;
    dialog.attach_view(&view);
    // These choices are complete for the computer clock, so the start_now case passes without
    // changing anything, and a refused case fails only through what it changed.
    view.indices["clock_type_pivot"] = 0;
    view.texts["script_clock_start_at_textbox"] = "0";
    view.checked.insert("start_now_radio_button");
    c.enter(view);
    const bool closes = dialog.primary_button_click();
    EXPECT_EQ(closes, std::string(c.error_image).empty());
    if (closes) {
        EXPECT_TRUE(view.shown.empty());
        c.expect(dialog.result(), wall.now());
    } else {
        // The whole set is compared, so an extra error image fails the test as much as a missing
        // one.
        EXPECT_EQ(view.shown, (std::set<std::string, std::less<>>{c.error_image}));
    }
    // The button has to be usable after a refused press too, so that the user can correct the
    // entry and try again.
    EXPECT_TRUE(view.primary_enabled);
}

// The clock stands at 12:30:20 and the picker holds whole minutes, so -1 gives 12:29, which is
// past, and 1 gives 12:31:00, which is 40 seconds ahead. The minutes are not carried into the
// hour, so the offset must keep them between 0 and 59. With pick_time false only the date is set.
const auto start_at_chosen = [](int minutes_from_now, bool pick_time = true) {
    return [=](recording_setup_view& v) {
        v.checked.erase("start_now_radio_button");
        v.checked.insert("start_at_radio_button");
        auto at = the_moment();
        at.tm_min += minutes_from_now;
        v.date = calendar_date{2026, 6, 15};
        if (pick_time) {
            v.time = clock_time_of_day{at.tm_hour, at.tm_min};
        }
    };
};

// An empty value means nothing is selected in that box, which lets a case leave out one part of
// the timecode.
const auto smpte_with = [](std::optional<std::int32_t> hh, std::optional<std::int32_t> mm, std::optional<std::int32_t> ss) {
    return [=](recording_setup_view& v) {
        v.indices["clock_type_pivot"] = 2;
        v.checked.insert("smpte_start_begins_radio_button");
        v.indices["smpte_align_hh"] = hh;
        v.indices["smpte_align_mm"] = mm;
        v.indices["smpte_align_ss"] = ss;
    };
};

// The lambda keeps only the pointer, so the text must outlive the case; the string literals used
// below do.
const auto script_time = [](const char* text) {
    return [=](recording_setup_view& v) { v.texts["script_clock_start_at_textbox"] = text; };
};

// It fills the last field of the cases that are refused, where it is not called.
const auto nothing_more = [](const script_arm_setup&, wall_time_source::time_point) {};

INSTANTIATE_TEST_SUITE_P(
    script_arm_setup_dialog, setup_table,
    ::testing::Values(
        setup_case{"start_now", [](recording_setup_view&) {}, "",
                   [](const script_arm_setup& r, auto now) {
                       EXPECT_EQ(r.clock_type, SCRIPT_ARM_CLOCK_TYPE_COMPUTER);
                       // Starting now keeps the seconds of the clock, unlike a picked time, which
                       // begins at the full minute.
                       EXPECT_EQ(r.start_at, now) << "the moment of the press";
                       EXPECT_EQ(r.script_clock_start_at, 0.0);
                   }},
        setup_case{"script_time_12_5", script_time("12.5"), "",
                   [](const script_arm_setup& r, auto) { EXPECT_EQ(r.script_clock_start_at, 12.5); }},
        setup_case{"script_time_minus_1", script_time("-1"), "script_clock_start_at_err_image", nothing_more},
        setup_case{"script_time_abc", script_time("abc"), "script_clock_start_at_err_image", nothing_more},
        setup_case{"script_time_nan", script_time("NaN"), "script_clock_start_at_err_image", nothing_more},
        setup_case{"script_time_at_the_wire_limit", script_time("4294967.295"), "",
                   [](const script_arm_setup& r, auto) { EXPECT_EQ(r.script_clock_start_at, 4294967.295); }},
        setup_case{"script_time_beyond_the_wire_limit", script_time("4294967.296"), "script_clock_start_at_err_image",
                   nothing_more},
        setup_case{"a_minute_ago", start_at_chosen(-1), "start_at_err_image", nothing_more},
        setup_case{"a_minute_ahead", start_at_chosen(1), "",
                   [](const script_arm_setup& r, auto) {
                       auto expected = the_moment();
                       // One minute past 12:30 is written out here instead of being taken from the
                       // helper, so the expected value doesn't depend on the code that made the
                       // choice.
                       expected.tm_min = 31;
                       expected.tm_sec = 0;
                       EXPECT_EQ(r.start_at, local(expected)) << "at 0 seconds";
                   }},
        setup_case{"no_time_picked", start_at_chosen(1, false), "start_at_err_image", nothing_more},
        setup_case{"smpte_1_2_3", smpte_with(1, 2, 3), "",
                   [](const script_arm_setup& r, auto) {
                       EXPECT_EQ(r.clock_type, SCRIPT_ARM_CLOCK_TYPE_SMPTE);
                       // 1 hour, 2 minutes and 3 seconds are 3600 + 120 + 3 = 3723 seconds.
                       EXPECT_EQ(r.smpte_fire_clock_align_to, 3723.0);
                       EXPECT_TRUE(r.smpte_start_on_timecode);
                       // No choice about timecode loss is checked in this case, and the result
                       // then says not to pause.
                       EXPECT_FALSE(r.smpte_pause_on_timecode_loss);
                       EXPECT_TRUE(r.fsk_pause_on_timecode_loss) << "the other clock's flags keep their start";
                   }},
        setup_case{"smpte_without_a_minute", smpte_with(1, std::nullopt, 3), "smpte_align_err_image", nothing_more},
        setup_case{"fsk_manual_continue_manual",
                   [](recording_setup_view& v) {
                       v.indices["clock_type_pivot"] = 1;
                       v.texts["script_clock_start_at_textbox"] = "-5";  // not read for timecode
                       // Each of these buttons is the choice that turns a flag off. The flags
                       // start set, so the false values below show that the choices were read.
                       v.checked.insert({"fsk_start_manual_radio_button", "fsk_loss_continues_radio_button",
                                         "fsk_return_manual_radio_button"});
                   },
                   "",
                   [](const script_arm_setup& r, auto) {
                       EXPECT_EQ(r.clock_type, SCRIPT_ARM_CLOCK_TYPE_FSK);
                       EXPECT_FALSE(r.fsk_start_on_timecode);
                       EXPECT_FALSE(r.fsk_pause_on_timecode_loss);
                       EXPECT_FALSE(r.fsk_resume_on_timecode_presence);
                       // The -5 in the text box neither stops the dialog from closing nor reaches
                       // the result, which keeps its starting value.
                       EXPECT_EQ(r.script_clock_start_at, 0.0);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(script_arm_setup_dialog_buttons, the_secondary_button_stores_nothing_and_errors_clear_on_the_next_press)
{
    testing::manual_wall_time_source wall;
    script_arm_setup_dialog dialog(wall);
    recording_setup_view view;
    dialog.attach_view(&view);
    view.indices["clock_type_pivot"] = 0;
    view.texts["script_clock_start_at_textbox"] = "7";
    view.checked.insert("start_now_radio_button");
    // The text box holds a valid 7 at this point, so a result still at 0.0 shows that this button
    // ignores the choices and not that they were refused.
    dialog.secondary_button_click();
    EXPECT_EQ(dialog.result().script_clock_start_at, 0.0);
    EXPECT_TRUE(dialog.result().fsk_start_on_timecode) << "the timecode flags start set";

    view.texts["script_clock_start_at_textbox"] = "x";
    EXPECT_FALSE(dialog.primary_button_click());
    view.texts["script_clock_start_at_textbox"] = "7";
    // The same dialog is pressed again after a refusal. The empty set below then shows that the
    // earlier error image was hidden and not merely left out.
    EXPECT_TRUE(dialog.primary_button_click());
    EXPECT_TRUE(view.shown.empty());
}

// The computer clock's start-now choice starts the show clock at the press of the primary button,
// so neither caption may suggest it waits for anything.
TEST(script_arm_setup_dialog_captions, start_now_says_the_clock_starts_at_once_and_only_that_choice_does)
{
    testing::manual_wall_time_source wall;
    script_arm_setup_dialog dialog(wall);
    recording_setup_view view;
    view.indices["clock_type_pivot"] = 0;
    view.checked.insert("start_now_radio_button");
    // The choices are made before the view is attached and choices_changed isn't called before the
    // checks, so attaching alone must set the captions to suit them.
    dialog.attach_view(&view);
    EXPECT_EQ(view.captions["start_now_radio_button"], "Start now");
    EXPECT_EQ(view.captions["start_at_radio_button"], "Start at a date and time");
    EXPECT_EQ(view.captions["primary_button"], "Confirm and start the clock now");

    view.checked.erase("start_now_radio_button");
    view.checked.insert("start_at_radio_button");
    // Changing the view's members tells the dialog nothing, so each change has to be followed by
    // this call before the caption is checked.
    dialog.choices_changed();
    EXPECT_EQ(view.captions["primary_button"], "Confirm");

    view.checked.erase("start_at_radio_button");
    view.checked.insert("start_now_radio_button");
    dialog.choices_changed();
    EXPECT_EQ(view.captions["primary_button"], "Confirm and start the clock now");
    // The start-now button stays checked while the page changes, so the caption has to depend on
    // the clock page as well as on the button.
    for (const std::int32_t timecode_page : {1, 2}) {
        view.indices["clock_type_pivot"] = timecode_page;
        dialog.choices_changed();
        EXPECT_EQ(view.captions["primary_button"], "Confirm") << "page " << timecode_page;
    }
}

}  // namespace
}  // namespace Skorvan
