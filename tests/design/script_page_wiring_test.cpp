// The script page's wiring commands: wire-up with its obsolete question and its failure, reset
// only on an explicit confirm, the wiring angle box, and the restore of a loaded plan.
#include "design/script_page.h"

#include "design/wiring_test_cues.h"
#include "model/script_wiring_connection.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::cue;
using testing::add_cues;
using testing::script_page_bench;
using testing::wiring_cue;
using testing::wiring_material;
using testing::wiring_position;

// Consent is the primary button alone; the closing button and a dismissal both arrive as none, so
// one constant stands for both.
constexpr auto confirm = content_dialog_result::primary;
constexpr auto close_or_dismiss = content_dialog_result::none;

// One active script page with five cues at one position and of one material. Those five fit on a
// single firing unit and give five connections, numbers the tests below rely on. Changing the cues
// here changes those counts.
struct wiring_bench : script_page_bench {
    wiring_bench()
    {
        area.becomes_active();
        page_ = &new_script();
        front = wiring_position("Front");
        shell = wiring_material("S1");
        add_cues(page_->script_cue_list(), front, shell, 5);
    }

    script_page& page() { return *page_; }
    cue_wirer& wiring() { return page_->script_wiring(); }

    // A wire-up after one cue changed, so one connection is obsolete.
    void wire_with_one_obsolete()
    {
        // The first press wires cue 0 at its old angle; the second finds that the cue no longer
        // matches, so its former connection moves to the obsolete list. Neither press asks,
        // because that list is still empty when it starts. Call this before the bench has shown a
        // dialog, or the last assert fails.
        page().wire_up_cues_button_pressed();
        page().script_cue_list()[0]->set_angle(90);
        page().wire_up_cues_button_pressed();
        ASSERT_EQ(wiring().obsolete_connections.size(), 1U);
        ASSERT_EQ(dialogs.shown().size(), 0U);
    }

    script_page* page_ = nullptr;
    std::shared_ptr<DataModels::position> front;
    std::shared_ptr<DataModels::material_item> shell;
};

TEST(script_page_wiring_test, reset_goes_on_only_when_each_question_is_confirmed)
{
    struct row {
        std::string name;
        bool with_obsolete;
        // Given to the dialogs in this order; the length is also the exact number of questions
        // that must be shown.
        std::vector<content_dialog_result> answers;
        bool reset;
    };
    // The obsolete question comes second and only after the first is confirmed. The last row has
    // obsolete connections but one answer, so a second question after an abort would fail the
    // count.
    const std::vector<row> table{
        {"confirmed", false, {confirm}, true},
        {"aborted or dismissed", false, {close_or_dismiss}, false},
        {"secondary", false, {content_dialog_result::secondary}, false},
        {"confirmed twice with obsolete connections", true, {confirm, confirm}, true},
        {"the obsolete question cancelled", true, {confirm, close_or_dismiss}, false},
        {"aborted with obsolete connections", true, {close_or_dismiss}, false},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.name);
        wiring_bench bench;
        if (r.with_obsolete) {
            bench.wire_with_one_obsolete();
        } else {
            // A loaded plan leaves the flag clear, so the reset's own effect on it shows.
            std::vector<DataModels::script_wiring_connection> saved(2);
            // Two saved connections on the same unit and terminal would clash and one would be set
            // aside, raising a warning and the flag. Terminal 1 keeps them apart.
            saved[1].cue_terminal = 1;
            bench.page().wiring_restore(saved, false);
            ASSERT_FALSE(bench.page().changes_made());
        }
        // Taken before the press so a refused reset can be compared with it. It must exceed zero,
        // or an empty list after a confirmed reset would prove nothing.
        const std::size_t connections = bench.wiring().current_connections.size();
        ASSERT_GT(connections, 0U);
        for (const auto answer : r.answers) {
            bench.dialogs.script(answer);
        }
        // In the rows with obsolete connections the wire-up has already set the flag, so a refusal
        // is checked against the earlier value and not against false.
        const bool flag_before = bench.page().changes_made();
        bench.page().reset_wiring_button_pressed();

        const auto& shown = bench.dialogs.shown();
        ASSERT_EQ(shown.size(), r.answers.size());
        EXPECT_EQ(shown[0].title, "Reset wiring");
        EXPECT_EQ(shown[0].content,
                  "Are you sure you want to reset wiring?\nCAUTION: The next wiring up could dramatically alter the wiring plan!");
        EXPECT_EQ(shown[0].primary_button_text, "Reset wiring");
        EXPECT_EQ(shown[0].close_button_text, "Abort");
        EXPECT_EQ(shown[0].default_button, content_dialog_button::close);
        if (shown.size() > 1) {
            EXPECT_EQ(shown[1].title, "Obsolete connections");
            EXPECT_EQ(shown[1].content, "Reset wiring will lose obsolete connections detail, okay?");
            EXPECT_EQ(shown[1].primary_button_text, "Reset");
            EXPECT_EQ(shown[1].close_button_text, "Cancel reset");
        }
        if (r.reset) {
            EXPECT_TRUE(bench.wiring().current_connections.empty());
            EXPECT_TRUE(bench.wiring().obsolete_connections.empty());
            EXPECT_TRUE(bench.wiring().all_firing_units.empty());
            EXPECT_TRUE(bench.page().changes_made());
        } else {
            EXPECT_EQ(bench.wiring().current_connections.size(), connections);
            EXPECT_EQ(bench.wiring().obsolete_connections.size(), r.with_obsolete ? 1U : 0U);
            EXPECT_EQ(bench.page().changes_made(), flag_before);
        }
    }
}

TEST(script_page_wiring_test, wire_up_asks_before_losing_obsolete_connections_and_cancel_changes_nothing)
{
    wiring_bench bench;
    bench.page().wire_up_cues_button_pressed();
    EXPECT_TRUE(bench.dialogs.shown().empty()) << "no obsolete connections, no question";
    EXPECT_TRUE(bench.page().changes_made());
    EXPECT_EQ(bench.wiring().current_connections.size(), 5U);

    // The cues are already wired here, so the helper's first press finds nothing changed and the
    // obsolete list stays empty until cue 0 turns. Cue 1 then turns too, which gives the next
    // rewire a different connection to make obsolete.
    bench.wire_with_one_obsolete();
    bench.page().script_cue_list()[1]->set_angle(91);
    bench.dialogs.script(close_or_dismiss);
    // Copied, not referenced: the confirmed rewire below replaces the list's content, and this old
    // entry is still needed for the comparison.
    const auto obsolete = bench.wiring().obsolete_connections[0];
    bench.page().wire_up_cues_button_pressed();
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    const auto& asked = bench.dialogs.shown()[0];
    EXPECT_EQ(asked.title, "Obsolete connections");
    EXPECT_EQ(asked.content, "Rewiring will lose obsolete connections detail, okay?");
    EXPECT_EQ(asked.primary_button_text, "Rewire");
    EXPECT_EQ(asked.close_button_text, "Cancel rewire");
    ASSERT_EQ(bench.wiring().obsolete_connections.size(), 1U);
    EXPECT_EQ(bench.wiring().obsolete_connections[0], obsolete) << "Cancel rewire changes nothing";

    bench.dialogs.script(confirm);
    bench.page().wire_up_cues_button_pressed();
    // The size is 1 before and after, which shows that the list was replaced and not extended; the
    // entry itself has to tell cue 0's old connection from cue 1's.
    ASSERT_EQ(bench.wiring().obsolete_connections.size(), 1U);
    EXPECT_NE(bench.wiring().obsolete_connections[0], obsolete) << "Rewire replaced the obsolete list";
}

TEST(script_page_wiring_test, wire_up_reads_the_angle_box_and_its_four_views_reset_once_each)
{
    wiring_bench bench;
    std::vector<int> resets(4, 0);
    std::vector<int> others(4, 0);
    // Declared after the counters, so it is destroyed before them; the handlers it belongs to
    // write to them by reference.
    std::vector<subscription> hooks;
    auto count = [&](auto& shown, std::size_t i) {
        hooks.push_back(shown.ViewChanged.subscribe([&, i](const auto&, const view_change& change) {
            ++(change.kind == view_change_kind::reset ? resets : others)[i];
        }));
    };
    count(bench.page().material_position_list_view(), 0);
    count(bench.page().firing_units_list_view(), 1);
    count(bench.page().wiring_connections_list_view(), 2);
    count(bench.page().obsolete_wiring_connections_list_view(), 3);
    bench.view(0).checked_["wiring_descriptive_angles_checkbox"] = true;
    bench.page().wire_up_cues_button_pressed();
    // One reset for each of the four views and no other kind of change: filling the lists row by
    // row would show up in others.
    EXPECT_EQ(resets, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(others, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(bench.page().wiring_connections_list_view().count(), 5U);
    EXPECT_EQ(bench.page().firing_units_list_view().count(), 1U);
    EXPECT_TRUE(bench.wiring().current_connections[0]->using_descriptive_angles());
}

TEST(script_page_wiring_test, the_angle_box_rewrites_current_connections_only_and_marks_the_script_changed)
{
    wiring_bench bench;
    bench.wire_with_one_obsolete();
    bench.page().script_cue_list()[1]->set_angle(10.5);
    int resets = 0;
    // A reset adds 1 and a change of another kind adds 100, so a total of 1 can mean only a single
    // reset. Five separate row updates would give 500.
    auto hook = bench.page().wiring_connections_list_view().ViewChanged.subscribe(
        [&](const auto&, const view_change& change) { resets += change.kind == view_change_kind::reset ? 1 : 100; });
    bench.page().descriptive_angles_check_change(true);
    for (const auto& connection : bench.wiring().current_connections) {
        EXPECT_TRUE(connection->using_descriptive_angles());
    }
    EXPECT_FALSE(bench.wiring().obsolete_connections[0]->using_descriptive_angles());
    EXPECT_EQ(resets, 1) << "one refresh after all rows changed";
    EXPECT_TRUE(bench.page().changes_made());
    bench.page().descriptive_angles_check_change(false);
    EXPECT_FALSE(bench.wiring().current_connections[0]->using_descriptive_angles());
}

TEST(script_page_wiring_test, a_failed_wire_up_says_so_and_leaves_the_plan_and_the_flag)
{
    wiring_bench bench;
    auto& page = bench.page();
    page.wire_up_cues_button_pressed();
    const auto kept = bench.wiring().current_connections[0];
    // A fresh page's flag, so that the failure's own effect shows.
    wiring_bench failing;
    failing.page().script_cue_list().clear();
    // Each cue has a position of its own and so needs its own firing unit: G0 to G256 make 257,
    // one more than the 256 allowed.
    for (int g = 0; g < 257; ++g) {
        failing.page().script_cue_list().add(wiring_cue(wiring_position("G" + std::to_string(g)), failing.shell, 0));
    }
    failing.page().wire_up_cues_button_pressed();
    ASSERT_EQ(failing.dialogs.shown().size(), 1U);
    const auto& said = failing.dialogs.shown()[0];
    EXPECT_EQ(said.title, "Wire up failed.");
    EXPECT_EQ(said.content,
              "Not enough firing addresses: the script needs more than 256 firing units. The wiring plan was not changed.");
    EXPECT_EQ(said.close_button_text, "Dismiss");
    EXPECT_TRUE(failing.wiring().current_connections.empty());
    EXPECT_TRUE(failing.wiring().all_firing_units.empty());
    EXPECT_FALSE(failing.page().changes_made());

    // Front is still in this script, so 256 further positions again make 257. This time five
    // connections exist, which shows that a failure keeps earlier wiring as well as leaving an
    // empty plan empty.
    for (int g = 0; g < 256; ++g) {
        page.script_cue_list().add(wiring_cue(wiring_position("G" + std::to_string(g)), bench.shell, 0));
    }
    page.wire_up_cues_button_pressed();
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    EXPECT_EQ(bench.wiring().current_connections.size(), 5U);
    EXPECT_EQ(bench.wiring().current_connections[0], kept);
}

TEST(script_page_wiring_test, a_restore_with_offenders_warns_once_and_marks_the_script_changed)
{
    wiring_bench bench;
    std::vector<DataModels::script_wiring_connection> saved(4);
    // Entries 0 and 3 claim the same place, so one of them is set aside. Address 300 and terminal
    // 16 are out of range and go too, which leaves one of the four placed and 3 moved.
    saved[0].firing_address = 2;
    saved[1].firing_address = 300;
    saved[2].cue_terminal = 16;
    saved[3].firing_address = 2;
    const auto restored = bench.page().wiring_restore(saved, false);
    EXPECT_EQ(restored.set_aside, 3U);
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    EXPECT_EQ(bench.dialogs.shown()[0].content,
              "3 saved wiring connections could not be placed on a firing unit and moved to the obsolete connections.");
    EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_TRUE(bench.page().changes_made());
    EXPECT_EQ(bench.wiring().obsolete_connections.size(), 3U);

    wiring_bench clean;
    // A single default connection has nothing to clash with, so it loads silently and the script
    // stays unchanged.
    clean.page().wiring_restore(std::vector<DataModels::script_wiring_connection>(1), false);
    EXPECT_TRUE(clean.dialogs.shown().empty());
    EXPECT_FALSE(clean.page().changes_made());
}

TEST(script_page_wiring_test, a_question_answered_after_destroy_changes_nothing)
{
    wiring_bench bench;
    bench.wire_with_one_obsolete();
    // No answer is scripted, so this question and the reset's both stay open until answer_open
    // replies to them after the page is destroyed.
    bench.page().wire_up_cues_button_pressed();
    bench.page().reset_wiring_button_pressed();
    ASSERT_EQ(bench.dialogs.open_count(), 2U);
    bench.page().destroy();
    bench.dialogs.answer_open(confirm);
    bench.dialogs.answer_open(confirm);
    EXPECT_TRUE(bench.wiring().current_connections.empty()) << "emptied by destroy, not filled again";
    EXPECT_TRUE(bench.wiring().all_firing_units.empty());
}

}  // namespace
}  // namespace Skorvan
