// Adjustments files on the firing page: saving, loading as a whole, and refusing a file that
// cannot be applied before anything changes.

#include "firing/adjustments_check.h"
#include "firing/firing_page.h"
#include "model/adjustments_file.h"
#include "support/cue_remaps.h"
#include "support/firing_page_bench.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

namespace Skorvan {
namespace {

using DataModels::adjustments_file_format;
using DataModels::cue_ignore_entry;
using DataModels::cue_remap_entry;
using testing::firing_page_bench;

using testing::make_cue_remap;

// Position i holds firing address i, for 0 to 255. This is the order a page has before anything is
// loaded, so tests use it both as a valid order and as the sign that nothing changed.
std::vector<std::uint16_t> ascending_order()
{
    std::vector<std::uint16_t> order(256);
    std::iota(order.begin(), order.end(), std::uint16_t{0});
    return order;
}

class adjustments : public ::testing::Test {
protected:
    firing_page_bench bench;
    testing::temporary_folder folder;

    // The picker's answer is scripted before the press because the save asks for it; the UI queue
    // is then drained so that the file or the error dialog exists when this returns.
    void save(const std::filesystem::path& path)
    {
        bench.pickers.script_save(path);
        bench.page->save_adjustments_file_pressed();
        bench.ui.run_until_idle();
    }

    // Background work runs first and the UI queue after it, so that what the background work hands
    // to the UI is applied before this returns. A test that needs something to happen in between
    // has to do these steps itself, as the armed one does.
    void load(const std::filesystem::path& path)
    {
        bench.pickers.script_open(path);
        bench.page->load_adjustments_file_pressed();
        bench.background.run_all();
        bench.ui.run_until_idle();
    }

    // Writes a file holding `record` as the writer would.
    std::filesystem::path written(const adjustments_file_format& record, const char* name = "made.saf")
    {
        const auto path = folder / name;
        // The writer takes references, so a list the record lacks is replaced by an empty one
        // instead of dereferencing null. A file made here therefore cannot lack a list.
        const auto empty_remaps = std::make_shared<observable_collection<cue_remap_entry>>();
        const auto empty_ignores = std::make_shared<observable_collection<cue_ignore_entry>>();
        const std::vector<std::uint16_t> none;
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void. A
        // failed write is reported here, and the test goes on with a path that may hold no file.
        EXPECT_EQ(DataModels::adjustments_file::save_adjustments_file(
                      record.cue_remap_list ? *record.cue_remap_list : *empty_remaps,
                      record.cue_ignore_list ? *record.cue_ignore_list : *empty_ignores,
                      record.pin_board_firing_address_positions_list ? *record.pin_board_firing_address_positions_list : none,
                      path),
                  0);
        return path;
    }
};

TEST_F(adjustments, a_save_right_after_start_loads_back_and_clears_later_entries)
{
    const auto path = folder / "start.saf";
    save(path);
    ASSERT_EQ(bench.pickers.save_requests().size(), 1U);
    EXPECT_EQ(bench.pickers.save_requests()[0].suggested_file_name, "adjustments");
    EXPECT_EQ(bench.pickers.save_requests()[0].file_type_choices[0].description, "Skorvan Adjustments files");
    EXPECT_TRUE(bench.dialogs.shown().empty());
    // Read back through the model and not through the page, so that what the save wrote is checked
    // apart from the page's own load.
    const auto stored = DataModels::adjustments_file::load_adjustments_file(path);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->cue_remap_list->empty());
    EXPECT_EQ(*stored->pin_board_firing_address_positions_list, ascending_order());

    // These entries come after the save, so they are not in the file. The load has to remove them:
    // it replaces the lists and does not merge into them.
    bench.page->cue_remap_list().add(make_cue_remap(0, 0, 0, 1));
    bench.page->cue_ignore_list().add(std::make_shared<cue_ignore_entry>(3, 4));
    load(path);
    EXPECT_TRUE(bench.page->cue_remap_list().empty());
    EXPECT_TRUE(bench.page->cue_ignore_list().empty());
    EXPECT_EQ(bench.page->pin_board_firing_address_positions_list(), ascending_order());
    EXPECT_TRUE(bench.dialogs.shown().empty());
}

TEST_F(adjustments, a_load_replaces_order_remaps_and_ignores_in_that_order_keeping_the_lists)
{
    adjustments_file_format record;
    record.cue_remap_list = std::make_shared<observable_collection<cue_remap_entry>>();
    record.cue_remap_list->add(make_cue_remap(1, 2, 3, 4));
    record.cue_remap_list->add(make_cue_remap(5, 6, 7, 8));
    record.cue_ignore_list = std::make_shared<observable_collection<cue_ignore_entry>>();
    record.cue_ignore_list->add(std::make_shared<cue_ignore_entry>(9, 10));
    auto order = ascending_order();
    // Reversed, position 0 holds 255 instead of 0, so a look at the front element is enough to
    // tell the new order from the starting one.
    std::reverse(order.begin(), order.end());
    record.pin_board_firing_address_positions_list = order;
    const auto path = written(record);

    bench.add_unit(0, 0);
    // Unit address 1 at firing address 255. It stands second on the board before the load and has
    // to come first after it.
    bench.add_unit(1, 255);
    // References taken before the load, with the hooks below attached to the same objects. A load
    // that put new list objects in place would leave them behind, so it has to clear and refill
    // the existing ones.
    auto& remaps = bench.page->cue_remap_list();
    auto& ignores = bench.page->cue_ignore_list();
    remaps.add(make_cue_remap(0, 0, 0, 1));
    std::vector<std::string> seen;
    auto remap_hook = remaps.CollectionChanged.subscribe([&](const auto&, const auto& change) {
        seen.push_back(change.action == collection_change_action::add ? "remap add" : "remap clear");
    });
    auto ignore_hook = ignores.CollectionChanged.subscribe([&](const auto&, const auto&) {
        // Runs during the load itself, so it sees the page half way through: the new order must
        // already be in place when the ignore list first changes.
        seen.push_back("ignore");
        EXPECT_EQ(bench.page->pin_board_firing_address_positions_list().front(), 255) << "the order came first";
    });
    load(path);
    // Remaps give one clear and two adds. The ignores give two notifications for one added entry,
    // although that list was empty before the load.
    EXPECT_EQ(seen, (std::vector<std::string>{"remap clear", "remap add", "remap add", "ignore", "ignore"}));
    EXPECT_EQ(&remaps, &bench.page->cue_remap_list());
    ASSERT_EQ(remaps.size(), 2U);
    EXPECT_EQ(remaps[1]->mapped_to_cue(), 8);
    ASSERT_EQ(ignores.size(), 1U);
    EXPECT_EQ(ignores[0]->unit_address, 9);
    EXPECT_EQ(bench.page->pin_board_firing_address_positions_list(), order);
    ASSERT_EQ(bench.page->pin_board_firing_units_data().size(), 2U);
    EXPECT_EQ(bench.page->pin_board_firing_units_data()[0]->firing_address, 255) << "the board follows the order at once";
}

TEST_F(adjustments, failures_show_their_dialog_and_change_nothing)
{
    bench.page->cue_remap_list().add(make_cue_remap(0, 0, 0, 1));
    const auto junk = folder / "junk.saf";
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so its
    // text is on disk before the load reads it.
    std::ofstream(junk) << "junk";
    bench.dialogs.script(content_dialog_result::none);
    load(junk);
    EXPECT_EQ(bench.dialogs.shown().back().content, "File could not be opened");
    EXPECT_EQ(bench.page->cue_remap_list().size(), 1U);

    bench.dialogs.script(content_dialog_result::none);
    // The parent folder does not exist, so the writer cannot create the file.
    save(folder / "no such folder" / "a.saf");
    EXPECT_EQ(bench.dialogs.shown().back().title, "File save error.");
    EXPECT_EQ(bench.dialogs.shown().back().content, "File could not be saved");

    // No path stands for a cancelled picker. The dialog count stays at the two from the failures
    // above.
    bench.pickers.script_open(std::nullopt);
    bench.page->load_adjustments_file_pressed();
    EXPECT_EQ(bench.dialogs.shown().size(), 2U) << "a cancelled picker says nothing";
}

TEST_F(adjustments, a_load_that_ends_while_armed_changes_nothing)
{
    adjustments_file_format record;
    record.cue_remap_list = std::make_shared<observable_collection<cue_remap_entry>>();
    record.cue_ignore_list = std::make_shared<observable_collection<cue_ignore_entry>>();
    record.pin_board_firing_address_positions_list = ascending_order();
    // The file is valid and holds no remaps. Had it been applied, the page's one remap would be
    // gone, which is what the size check at the end looks for.
    bench.pickers.script_open(written(record));
    bench.page->cue_remap_list().add(make_cue_remap(0, 0, 0, 1));
    // Pressed while the page is still disarmed, so the load starts. Its background work is run
    // only after arming, which shows that the armed state is checked again when the load ends and
    // not just at the press.
    bench.page->load_adjustments_file_pressed();
    bench.add_unit(0, 0);
    bench.add_control_unit();
    bench.arm();
    bench.dialogs.script(content_dialog_result::none);
    bench.background.run_all();
    bench.ui.run_until_idle();
    EXPECT_EQ(bench.dialogs.shown().back().content, "Disarm the system before loading.");
    EXPECT_EQ(bench.page->cue_remap_list().size(), 1U);
}

struct validation_case {
    // Also used as the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Edits a record that is valid up to then, so a case differs from a good file in one respect
    // and its message can have one cause.
    std::function<void(adjustments_file_format&)> change;
    const char* problem;  // "" when the file loads
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const validation_case& c, std::ostream* os) { *os << c.name; }

// WithParamInterface and not TestWithParam: the latter derives from ::testing::Test as well, and
// the class would then have that base twice.
class adjustments_validation : public adjustments, public ::testing::WithParamInterface<validation_case> {};

TEST_P(adjustments_validation, refuses_before_anything_changes)
{
    const auto& c = GetParam();
    adjustments_file_format record;
    record.cue_remap_list = std::make_shared<observable_collection<cue_remap_entry>>();
    record.cue_remap_list->add(make_cue_remap(1, 2, 3, 4));
    record.cue_ignore_list = std::make_shared<observable_collection<cue_ignore_entry>>();
    record.cue_ignore_list->add(std::make_shared<cue_ignore_entry>(9, 10));
    auto order = ascending_order();
    // Differs from the page's starting order, so an order applied before the refusal would show in
    // the last check.
    std::swap(order[0], order[7]);
    record.pin_board_firing_address_positions_list = order;
    c.change(record);
    const auto path = written(record);

    // Target cue 1 tells this entry from the file's first remap, whose target cue is 4. The check
    // after a refusal looks at the number as well as the size.
    bench.page->cue_remap_list().add(make_cue_remap(0, 0, 0, 1));
    bench.dialogs.script(content_dialog_result::none);
    load(path);
    if (std::string(c.problem).empty()) {
        EXPECT_TRUE(bench.dialogs.shown().empty());
        // The count comes from the record because the passing cases differ: "valid" brings one
        // remap, "highest_address_and_cue" two. The page's own remap is replaced in both.
        EXPECT_EQ(bench.page->cue_remap_list().size(), record.cue_remap_list->size());
        return;
    }
    ASSERT_EQ(bench.dialogs.shown().size(), 1U);
    EXPECT_EQ(bench.dialogs.shown()[0].title, "File load error.");
    EXPECT_EQ(bench.dialogs.shown()[0].content, std::string("The adjustments file is not valid: ") + c.problem);
    ASSERT_EQ(bench.page->cue_remap_list().size(), 1U);
    EXPECT_EQ(bench.page->cue_remap_list()[0]->mapped_to_cue(), 1);
    EXPECT_TRUE(bench.page->cue_ignore_list().empty());
    EXPECT_EQ(bench.page->pin_board_firing_address_positions_list(), ascending_order());
}

// Addresses run from 0 to 255 and cues from 0 to 15, while messages count from one: address 256
// cue 0 reads "257 cue 1". The duplicate cases clash with the record's remap of 1/2 to 3/4, so a
// second remap to 3/4 is reported as "4 cue 5" and one to 1/2 as "2 cue 3". In the repeat case
// position 1 gets a second 0, since the swap moved the first to position 7. The order with 256 has
// the right length and no repeat and fails on range alone.
INSTANTIATE_TEST_SUITE_P(
    adjustments, adjustments_validation,
    ::testing::Values(
        validation_case{"valid", [](adjustments_file_format&) {}, ""},
        validation_case{"highest_address_and_cue",
                        [](adjustments_file_format& r) { r.cue_remap_list->add(make_cue_remap(255, 15, 254, 0)); }, ""},
        validation_case{"remap_to_address_256",
                        [](adjustments_file_format& r) { r.cue_remap_list->add(make_cue_remap(4, 0, 256, 0)); },
                        "a remap names firing address 257 cue 1, which no firing unit has."},
        validation_case{"remap_from_cue_16", [](adjustments_file_format& r) { r.cue_remap_list->add(make_cue_remap(4, 16, 5, 0)); },
                        "a remap names firing address 5 cue 17, which no firing unit has."},
        validation_case{"ignore_of_cue_16",
                        [](adjustments_file_format& r) { r.cue_ignore_list->add(std::make_shared<cue_ignore_entry>(2, 16)); },
                        "an ignored cue names unit address 3 cue 17, which no firing unit has."},
        validation_case{"ignore_of_unit_256",
                        [](adjustments_file_format& r) { r.cue_ignore_list->add(std::make_shared<cue_ignore_entry>(256, 0)); },
                        "an ignored cue names unit address 257 cue 1, which no firing unit has."},
        validation_case{"order_with_a_repeat", [](adjustments_file_format& r) { (*r.pin_board_firing_address_positions_list)[1] = 0; },
                        "the pin board order must hold every firing address once."},
        validation_case{"order_too_short", [](adjustments_file_format& r) { r.pin_board_firing_address_positions_list->pop_back(); },
                        "the pin board order must hold every firing address once."},
        validation_case{"order_with_256", [](adjustments_file_format& r) { (*r.pin_board_firing_address_positions_list)[3] = 256; },
                        "the pin board order must hold every firing address once."},
        validation_case{"remap_to_itself", [](adjustments_file_format& r) { r.cue_remap_list->add(make_cue_remap(6, 6, 6, 6)); },
                        "a remap maps firing address 7 cue 7 to itself."},
        validation_case{"target_of_two_remaps", [](adjustments_file_format& r) { r.cue_remap_list->add(make_cue_remap(8, 8, 3, 4)); },
                        "firing address 4 cue 5 is in more than one remap."},
        validation_case{"source_of_one_target_of_another",
                        [](adjustments_file_format& r) { r.cue_remap_list->add(make_cue_remap(8, 8, 1, 2)); },
                        "firing address 2 cue 3 is in more than one remap."}),
    [](const auto& info) { return std::string(info.param.name); });

// A record missing a list cannot be written by the writer, so it is checked directly.
TEST(adjustments_check, a_missing_list_is_not_valid)
{
    adjustments_file_format record;
    record.cue_remap_list = std::make_shared<observable_collection<cue_remap_entry>>();
    record.cue_ignore_list = std::make_shared<observable_collection<cue_ignore_entry>>();
    EXPECT_EQ(adjustments_problem(record), "it has no pin board order.");
    record.pin_board_firing_address_positions_list = ascending_order();
    record.cue_ignore_list.reset();
    EXPECT_EQ(adjustments_problem(record), "it has no cue ignore list.");
    // The ignore list is still missing too, yet the message names the remap list, so the remap
    // list is checked before it.
    record.cue_remap_list.reset();
    EXPECT_EQ(adjustments_problem(record), "it has no cue remap list.");
}

}  // namespace
}  // namespace Skorvan
