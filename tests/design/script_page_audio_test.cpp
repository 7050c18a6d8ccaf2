// The show audio of a script page: a file decoded off the UI thread becomes the waveform item,
// a file that cannot be read or a cancelled picker keeps the old track, the later of two loads
// wins, removing and destroying drop a pending decode, and the drag toggle puts the item back in
// place with the new permission.
#include "design/script_page.h"

#include "support/timeline_bench.h"

#include <gtest/gtest.h>

#include <string>

namespace Skorvan {
namespace {

using testing::timeline_bench;

// Checks the state twice: once while the decode is queued, then after the background and UI queues
// have run. In between, nothing but the progress indicator may have changed.
TEST(script_page_audio_test, a_wav_file_becomes_a_waveform_item_as_wide_as_the_audio_at_its_cue_in)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto file = bench.wav("show.wav", 3.0);
    auto loading = page.load_audio(file, 12.0, 0.0);
    EXPECT_TRUE(bench.shown().visible("audio_load_progress"));  // decoding on the background pool
    EXPECT_EQ(page.timeline_waveform(), nullptr);
    EXPECT_FALSE(page.changes_made());
    // The order matters: the decode has to finish on the background queue before the UI queue can
    // receive its result and place the item.
    bench.background.run_all();
    bench.ui.run_until_idle();
    ASSERT_TRUE(loading.ready());
    // A load reports 0 when its track was put in place. The tests below get -1 for failed,
    // superseded and dropped loads.
    EXPECT_EQ(loading.wait(), 0);
    EXPECT_FALSE(bench.shown().visible("audio_load_progress"));
    ASSERT_NE(page.waveform_placement_item(), nullptr);
    // The timeline measures in seconds: a cue-in of 12.0 becomes the left edge and 3.0 seconds of
    // audio become a width of 3.0.
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->left_get(), 12.0);
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->width_get(), 3.0);
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->height_get(), page.timeline_visible_height());
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->z_order_get(), PlacementSurface::placement_item_z_order::audio_waveform);
    EXPECT_EQ(page.audio_file(), file);
    EXPECT_TRUE(page.changes_made());
}

// Fails once with no track present and once with a track loaded, because keeping the old state
// means something different in each case.
TEST(script_page_audio_test, a_file_that_cannot_be_read_keeps_the_old_track_its_file_and_the_flag)
{
    timeline_bench bench;
    auto& page = bench.page();
    // The answer is queued before the load, as the failure opens a dialog in the course of it.
    bench.dialogs.script(content_dialog_result::none);
    EXPECT_EQ(bench.load(bench.junk("junk.mp3"), 0.0), -1);
    EXPECT_FALSE(page.changes_made());
    EXPECT_EQ(page.timeline_waveform(), nullptr);
    ASSERT_EQ(bench.dialogs.shown().size(), 1u);
    EXPECT_EQ(bench.dialogs.shown()[0].title, "File open error.");
    EXPECT_EQ(bench.dialogs.shown()[0].content, "Unable to read audio");
    EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
    EXPECT_FALSE(bench.shown().visible("audio_load_progress"));

    const auto good = bench.wav("show.wav", 2.0);
    ASSERT_EQ(bench.load(good, 4.0), 0);
    // Track and item are kept to compare identity afterwards: the failed load must leave the same
    // objects in place, not equal replacements.
    const auto track = page.timeline_waveform();
    const auto item = page.waveform_placement_item();
    bench.dialogs.script(content_dialog_result::none);
    EXPECT_EQ(bench.load(bench.junk("junk.wav"), 0.0), -1);
    EXPECT_EQ(page.timeline_waveform(), track);
    EXPECT_EQ(page.waveform_placement_item(), item);
    EXPECT_EQ(page.audio_file(), good);
    EXPECT_DOUBLE_EQ(item->left_get(), 4.0);
    // One dialog for each failure: the successful load in between added none.
    EXPECT_EQ(bench.dialogs.shown().size(), 2u);
}

TEST(script_page_audio_test, the_audio_button_picks_a_file_reopens_the_flyout_and_loads_it_at_the_marker)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto file = bench.wav("show.wav", 2.0);
    bench.pickers.script_open(file);
    page.audio_file_choose_pressed();
    // Three rounds are needed: the UI queue takes the picker's answer and starts the load, the
    // background queue decodes, and the UI queue then places the item.
    bench.ui.run_until_idle();
    bench.background.run_all();
    bench.ui.run_until_idle();
    ASSERT_EQ(bench.pickers.open_requests().size(), 1u);
    EXPECT_EQ(bench.pickers.open_requests()[0].file_type_filter, (std::vector<std::string>{".m4a", ".mp3", ".wav", ".wma"}));
    EXPECT_EQ(bench.pickers.open_requests()[0].start_location, picker_start_location::documents_library);
    EXPECT_EQ(bench.shown().flyouts_opened, (std::vector<std::string>{"script_configure_button"}));
    EXPECT_EQ(page.audio_file(), file);
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->left_get(), 0.0);
    // The duration is padded to five digits before the point and has three after it, so 2.0
    // seconds reads "00002.000".
    EXPECT_EQ(bench.shown().texts["audio_duration_text"], "00002.000");
}

TEST(script_page_audio_test, cancelling_the_picker_says_so_and_keeps_the_track)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto file = bench.wav("show.wav", 2.0);
    ASSERT_EQ(bench.load(file, 0.0), 0);
    // An empty optional stands for a picker closed without a choice.
    bench.pickers.script_open(std::nullopt);
    page.audio_file_choose_pressed();
    bench.ui.run_until_idle();
    ASSERT_EQ(bench.dialogs.shown().size(), 1u);
    EXPECT_EQ(bench.dialogs.shown()[0].title, "File open error.");
    EXPECT_EQ(bench.dialogs.shown()[0].content, "No file selected or could not be opened");
    // The dialog is still open up to here. It is answered by hand so that its texts can be checked
    // first, and the page then has to finish its handler.
    bench.dialogs.answer_open(content_dialog_result::none);
    bench.ui.run_until_idle();
    EXPECT_EQ(page.audio_file(), file);
    EXPECT_NE(page.timeline_waveform(), nullptr);
    EXPECT_TRUE(bench.shown().flyouts_opened.empty());
}

TEST(script_page_audio_test, of_two_loads_the_later_wins_and_removing_drops_a_pending_one)
{
    timeline_bench bench;
    auto& page = bench.page();
    const auto first = bench.wav("first.wav", 2.0);
    const auto second = bench.wav("second.wav", 3.0);
    // Both loads start before either queue runs, so two decodes are pending at once. The older one
    // must report -1 although its file is readable, and the width of 3.0 shows that the second
    // file won.
    auto older = page.load_audio(first, 0.0, 0.0);
    auto newer = page.load_audio(second, 1.0, 0.0);
    bench.background.run_all();
    bench.ui.run_until_idle();
    EXPECT_EQ(older.wait(), -1);
    EXPECT_EQ(newer.wait(), 0);
    EXPECT_EQ(page.audio_file(), second);
    EXPECT_DOUBLE_EQ(page.waveform_placement_item()->width_get(), 3.0);

    auto pending = page.load_audio(first, 0.0, 0.0);
    page.audio_file_remove_pressed();
    // Checked before the queues run: removal hides the progress at once and does not wait for the
    // dropped decode to end.
    EXPECT_FALSE(bench.shown().visible("audio_load_progress"));
    EXPECT_EQ(page.timeline_waveform(), nullptr);
    bench.background.run_all();
    bench.ui.run_until_idle();
    EXPECT_EQ(pending.wait(), -1);
    // Repeated after the decode has run, because a late result that was not dropped would bring
    // the track back at this point.
    EXPECT_EQ(page.timeline_waveform(), nullptr);
    EXPECT_EQ(page.audio_file(), std::nullopt);
    EXPECT_EQ(bench.shown().texts["audio_duration_text"], "00000.000");
    EXPECT_TRUE(page.changes_made());
}

TEST(script_page_audio_test, a_decode_held_while_the_page_is_destroyed_does_nothing_afterwards)
{
    timeline_bench bench;
    auto& page = bench.page();
    auto loading = page.load_audio(bench.wav("show.wav", 2.0), 0.0, 0.0);
    ASSERT_EQ(bench.background.pending(), 1u);
    page.destroy();
    // Counted after destroy(), since destroying may itself call the view. From here on, the number
    // must not move.
    const int calls = bench.shown().calls;
    bench.background.run_all();
    bench.ui.run_until_idle();
    // The waiting side still gets an answer: a load whose page is gone completes with -1 instead
    // of staying pending.
    EXPECT_EQ(loading.wait(), -1);
    EXPECT_EQ(page.timeline_waveform(), nullptr);
    EXPECT_EQ(bench.shown().calls, calls);
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST(script_page_audio_test, a_picker_answered_after_the_page_was_destroyed_does_nothing)
{
    timeline_bench bench;
    auto& page = bench.page();
    page.audio_file_choose_pressed();
    ASSERT_EQ(bench.pickers.open_count(), 1u);
    page.destroy();
    const int calls = bench.shown().calls;
    // The file is readable, so the destroyed page is the one reason left for nothing to happen.
    bench.pickers.answer_open(bench.wav("show.wav", 2.0));
    bench.ui.run_until_idle();
    bench.background.run_all();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.background.pending(), 0u);
    EXPECT_EQ(page.timeline_waveform(), nullptr);
    EXPECT_EQ(bench.shown().calls, calls);
}

TEST(script_page_audio_test, the_drag_toggle_puts_the_waveform_back_in_place_with_the_new_permission)
{
    timeline_bench bench;
    auto& page = bench.page();
    auto& view = bench.shown();
    ASSERT_EQ(bench.load(bench.wav("show.wav", 2.0), 7.0), 0);
    const auto item = page.waveform_placement_item();
    EXPECT_FALSE(item->interaction_allowed());
    // The view's state is set before the handler is called, as a real toggle has already changed
    // when its press is reported.
    view.checked_["timeline_audio_interaction_allowed_toggle_button"] = true;
    page.timeline_audio_interaction_allowed_toggle_button_pressed();
    // The toggle keeps the same item object, so pointers held elsewhere stay valid; position,
    // width and track must survive as well.
    EXPECT_EQ(page.waveform_placement_item(), item);
    EXPECT_TRUE(item->interaction_allowed());
    EXPECT_DOUBLE_EQ(item->left_get(), 7.0);
    EXPECT_DOUBLE_EQ(item->width_get(), 2.0);
    EXPECT_EQ(item->aw(), page.timeline_waveform());
    EXPECT_EQ(item->get_state(), PlacementSurface::placement_item_state_normal);
    view.checked_["timeline_audio_interaction_allowed_toggle_button"] = false;
    page.timeline_audio_interaction_allowed_toggle_button_pressed();
    EXPECT_FALSE(item->interaction_allowed());
}

}  // namespace
}  // namespace Skorvan
