// The script page's print commands and print callbacks: which job each command starts and what it
// checks first, the show description, the site plan's merge values, how rows and labels are paged,
// and what a finished job leaves behind.
#include "design/script_page.h"

#include "design/wiring_test_cues.h"
#include "model/merge_data.h"
#include "printing/avery_label.h"
#include "printing/avery_page.h"
#include "printing/print_body_reports.h"
#include "printing/print_label_content_dialog.h"
#include "printing/print_report.h"
#include "printing/recording_label_views.h"
#include "printing/recording_report_views.h"
#include "support/scripted_picture_reader.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::merge_data;
using testing::add_cues;
using testing::content_of;
using testing::script_page_bench;
using testing::wiring_cue;
using testing::wiring_material;
using testing::wiring_position;

struct printing_bench : script_page_bench {
    printing_bench()
    {
        // The services are filled in before the area becomes active and the script is created, so
        // that both start out with the recording views.
        services.report_views = &report_views;
        services.label_views = &label_views;
        services.pictures = &pictures;
        area.becomes_active();
        // Only the address is kept here; the script belongs to the base bench.
        page_ = &new_script();
    }

    script_page& page() { return *page_; }
    testing::recording_script_page_view& shown() { return view(0); }

    // Cues at two positions, wired.
    void wire(int front_cues = 5, int back_cues = 2)
    {
        // The front cues come first in the script, which decides who gets the lower firing
        // addresses when both positions are wired.
        add_cues(page().script_cue_list(), front, shell, front_cues);
        add_cues(page().script_cue_list(), back, shell, back_cues);
        page().wire_up_cues_button_pressed();
    }

    // The platform paginates the job the command started; the pages as the canvas holds them.
    std::vector<print_page*> paginate()
    {
        // Needs a job already started by a command, since both the document and the options come
        // from it. The returned pointers are borrowed from the canvas and dangle once a completed
        // job clears it.
        printing.document().paginate_with(printing.task().options());
        std::vector<print_page*> pages;
        for (const auto& page : shown().canvas.children) {
            pages.push_back(page.get());
        }
        return pages;
    }

    // Answers the label dialog: skip `skip` cells and print.
    void confirm_labels(int skip = 0)
    {
        // Has to be called before the command is pressed, because the answer must be waiting when
        // the dialog opens. The skip count goes in as typed text, the way the dialog's text box
        // delivers it.
        logic_dialogs.script<print_label_content_dialog>([skip](print_label_content_dialog& dialog) {
            dialog.skip_text_box_changed(std::to_string(skip));
            return logic_dialog_result::primary;
        });
    }

    testing::recording_report_view_factory report_views;
    testing::recording_label_views label_views;
    testing::scripted_picture_reader pictures;
    script_page* page_ = nullptr;
    // Cues can use these positions without the script's positions list holding them; tests that
    // print positions or the site plan add them to that list themselves.
    std::shared_ptr<DataModels::position> front = wiring_position("Front");
    std::shared_ptr<DataModels::position> back = wiring_position("Back");
    std::shared_ptr<DataModels::material_item> shell = wiring_material("S1");
};

// One report button with what its job should look like. The fill step is kept apart so the same
// button can first be pressed on an empty view and then on one with rows.
struct report_command {
    void (script_page::*pressed)();
    std::string job_title;
    std::string page_title;
    std::function<void(printing_bench&)> fill;
};

std::vector<report_command> report_commands()
{
    return {
        {&script_page::wiring_report_button_pressed, "Skorvan Wiring report", "Cue wiring", [](printing_bench& b) { b.wire(); }},
        {&script_page::obsolete_wiring_report_button_pressed, "Skorvan Obsolete Wiring report", "Obsolete Cue wiring",
         [](printing_bench& b) {
             // Wiring first, then changing the angle of a wired cue and wiring again, leaves the
             // old connection behind as obsolete, which is the only way this report gets a row
             // here.
             b.wire();
             b.page().script_cue_list()[0]->set_angle(77);
             b.page().wire_up_cues_button_pressed();
         }},
        {&script_page::firing_units_report_button_pressed, "Skorvan Firing units report", "Firing units",
         [](printing_bench& b) { b.wire(); }},
        {&script_page::material_position_report_button_pressed, "Skorvan Material position report", "Material positioning",
         [](printing_bench& b) { add_cues(b.page().script_cue_list(), b.front, b.shell, 2); }},
        {&script_page::mortar_pick_list_report_button_pressed, "Skorvan Mortar Pick List report", "Mortar Pick list",
         [](printing_bench& b) { b.page().mortar_pick_list().add(std::make_shared<DataModels::mortar_pick_list_item>()); }},
        {&script_page::pick_list_report_button_pressed, "Skorvan Pick List report", "Pick list",
         [](printing_bench& b) {
             auto row = std::make_shared<DataModels::pick_list_item>();
             row->set_material(b.shell);
             b.page().pick_list().add(row);
         }},
        {&script_page::classification_weights_report_button_pressed, "Skorvan Weights report", "Weights",
         [](printing_bench& b) {
             // A default row is enough, as the test looks at the job and the page frame and not at
             // the row's values.
             b.page().class_weights().class_weights.add(std::make_shared<DataModels::classification_weight>());
         }},
        {&script_page::print_cues_list_button_pressed, "Skorvan Cues report", "Cue list",
         [](printing_bench& b) { add_cues(b.page().script_cue_list(), b.front, b.shell, 1); }},
    };
}

TEST(script_page_printing_test, a_report_command_prints_its_view_and_an_empty_view_starts_no_job)
{
    for (const auto& command : report_commands()) {
        SCOPED_TRACE(command.job_title);
        // A new bench for each command keeps the job count at zero before the first press and
        // stops rows filled for one report from reaching another.
        printing_bench bench;
        (bench.page().*command.pressed)();
        EXPECT_EQ(bench.printing.shows, 0) << "an empty view starts no job";

        command.fill(bench);
        // Set before the second press so that the location is part of the description the job
        // prints.
        bench.shown().texts["location_text_block"] = "Lakeside";
        (bench.page().*command.pressed)();
        ASSERT_EQ(bench.printing.shows, 1);
        EXPECT_EQ(bench.printing.task().title(), command.job_title);
        const auto pages = bench.paginate();
        ASSERT_EQ(pages.size(), 1U);
        ASSERT_FALSE(bench.report_views.report_views.empty());
        // The last view created is the frame of the only page.
        const auto* frame = bench.report_views.report_views.back();
        EXPECT_EQ(frame->title, command.page_title);
        // A match at index 0 means the description starts with this text. The date after the @ is
        // left out of the comparison because the test sets none.
        EXPECT_EQ(frame->description.rfind("New script, Lakeside @ ", 0), 0U) << frame->description;
        EXPECT_EQ(frame->page_number, "Page 1 of 1");
        // Reports keep the default bordering, whereas label jobs ask for borderless sheets.
        EXPECT_EQ(bench.printing.task().options().bordering(), print_bordering::default_bordering);
    }
}

TEST(script_page_printing_test, a_report_whose_filter_hides_every_row_does_nothing)
{
    printing_bench bench;
    add_cues(bench.page().script_cue_list(), bench.front, bench.shell, 3);
    // The three cues stay in the list and only the view is empty, so this shows that the command
    // decides by the filtered view.
    bench.page().script_cue_list_view().set_filter([](const DataModels::cue&) { return false; });
    bench.page().print_cues_list_button_pressed();
    EXPECT_EQ(bench.printing.shows, 0);
}

TEST(script_page_printing_test, without_a_print_helper_no_command_prints)
{
    // Uses the base bench because the derived one activates the area in its constructor, which is
    // too late to switch printing support off. With support off first, the page ends up without a
    // print helper.
    script_page_bench bench;
    bench.printing.supported = false;
    bench.area.becomes_active();
    script_page& page = bench.new_script();
    add_cues(page.script_cue_list(), wiring_position("Front"), wiring_material("S1"), 2);
    page.wire_up_cues_button_pressed();
    // With a row selected, the label command cannot stop merely because nothing is selected, so
    // its silence has to come from the absent helper.
    bench.view(0).selections["wiring_connections_data_grid"] = {0};
    ASSERT_EQ(page.print_help(), nullptr);
    page.wiring_report_button_pressed();
    page.wiring_labels_button_pressed();
    page.site_plan_print_pressed();
    EXPECT_EQ(bench.printing.shows, 0);
    EXPECT_TRUE(bench.logic_dialogs.shown().empty());
}

// An empty title in a row marks the command that is expected to stay silent; the other three must
// show exactly one message.
TEST(script_page_printing_test, a_label_command_without_a_selection_asks_for_one_and_position_labels_say_nothing)
{
    struct row {
        void (script_page::*pressed)();
        std::string title;
        std::string message;
    };
    const std::vector<row> table{
        {&script_page::wiring_labels_button_pressed, "Print wiring labels.", "Select some wiring to print"},
        {&script_page::firing_unit_labels_button_pressed, "Print firing unit labels.", "Select some firing units to print"},
        {&script_page::material_position_labels_button_pressed, "Print material positioning labels.",
         "Select some materials to print"},
        {&script_page::position_labels_button_pressed, "", ""},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.title);
        printing_bench bench;
        // Wiring gives the grids rows to choose from, so what stops the commands is the empty
        // selection and not an empty grid.
        bench.wire();
        bench.dialogs.script(content_dialog_result::none);
        (bench.page().*r.pressed)();
        if (r.title.empty()) {
            EXPECT_TRUE(bench.dialogs.shown().empty());
        } else {
            ASSERT_EQ(bench.dialogs.shown().size(), 1U);
            EXPECT_EQ(bench.dialogs.shown()[0].title, r.title);
            EXPECT_EQ(bench.dialogs.shown()[0].content, r.message);
            EXPECT_EQ(bench.dialogs.shown()[0].close_button_text, "Dismiss");
        }
        // The message replaces the label dialog; the command does not go on to ask for cells to
        // skip.
        EXPECT_TRUE(bench.logic_dialogs.shown().empty());
        EXPECT_EQ(bench.printing.shows, 0);
    }
}

TEST(script_page_printing_test, labels_per_position_must_be_a_whole_number_above_zero)
{
    // "0" and "-1" are whole numbers but too small, while the other three are not whole numbers at
    // all.
    for (const std::string typed : {"0", "-1", "two", "", "2.5"}) {
        SCOPED_TRACE(typed);
        printing_bench bench;
        bench.page().positions_list().add(bench.front);
        // A position is selected so that the quantity is the only input left to reject. Without a
        // selection the command would stop silently and the error image would prove nothing.
        bench.shown().selections["positions_print_data_grid"] = {0};
        bench.shown().texts["position_labels_quantity_per_text_block"] = typed;
        bench.page().position_labels_button_pressed();
        EXPECT_TRUE(bench.shown().visible("position_labels_quantity_per_err_image"));
        EXPECT_TRUE(bench.logic_dialogs.shown().empty());
        EXPECT_EQ(bench.printing.shows, 0);
    }
}

TEST(script_page_printing_test, each_label_command_tells_its_dialog_the_sheet_and_the_quantity_and_starts_its_job)
{
    struct row {
        void (script_page::*pressed)();
        std::string grid;
        std::string dialog_title;
        std::string sheet;
        int per_sheet;
        // Labels to print, not rows selected: the two differ only for positions, where each
        // selected row is repeated.
        int quantity;
        std::string job_title;
    };
    const std::vector<row> table{
        {&script_page::wiring_labels_button_pressed, "wiring_connections_data_grid", "Print wiring labels.", "Avery L7654",
         40, 3, "Skorvan Wiring labels"},
        {&script_page::firing_unit_labels_button_pressed, "firing_units_data_grid", "Print firing unit labels.",
         "Avery L7654", 40, 2, "Skorvan Firing unit labels"},
        {&script_page::material_position_labels_button_pressed, "material_position_data_grid",
         "Print material positioning labels.", "Avery J8165", 8, 3, "Skorvan material positioning labels"},
        {&script_page::position_labels_button_pressed, "positions_print_data_grid", "Print position labels.",
         "Avery J8165", 8, 6, "Skorvan Position Labels"},  // 3 positions x 2
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.job_title);
        printing_bench bench;
        // Twenty front cues overflow the 16 terminals of one firing address, so there are at least
        // two firing units to select.
        bench.wire(20, 1);
        bench.page().positions_list().add(bench.front);
        bench.page().positions_list().add(bench.back);
        bench.page().positions_list().add(wiring_position("Side"));
        // Set in every case, though only position labels multiply by it: three positions give 6,
        // while three selected connections still give 3.
        bench.shown().texts["position_labels_quantity_per_text_block"] = "2";
        // Two rows are selected for the firing units and three for the rest, including position
        // labels, whose 6 is reached through the quantity per position.
        bench.shown().selections[r.grid] = r.quantity == 2 ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{0, 1, 2};
        std::string title;
        std::string sheet;
        int per_sheet = 0;
        int quantity = 0;
        // The first answer cancels, so the dialog's values can be read and the command shown to
        // start no job. The second press, with the same selection, confirms.
        bench.logic_dialogs.script<print_label_content_dialog>([&](print_label_content_dialog& dialog) {
            title = dialog.title();
            sheet = dialog.label_type_name();
            per_sheet = dialog.labels_per_sheet();
            quantity = dialog.label_quantity();
            return logic_dialog_result::secondary;
        });
        (bench.page().*r.pressed)();
        EXPECT_EQ(title, r.dialog_title);
        EXPECT_EQ(sheet, r.sheet);
        EXPECT_EQ(per_sheet, r.per_sheet);
        EXPECT_EQ(quantity, r.quantity);
        EXPECT_EQ(bench.printing.shows, 0) << "a cancelled label dialog prints nothing";

        bench.confirm_labels();
        (bench.page().*r.pressed)();
        ASSERT_EQ(bench.printing.shows, 1);
        EXPECT_EQ(bench.printing.task().title(), r.job_title);
        EXPECT_EQ(bench.printing.task().options().bordering(), print_bordering::borderless);
        const auto sheets = bench.paginate();
        ASSERT_FALSE(sheets.empty());
        // The sheets are label pages and not report frames, which is also why no report view is
        // created for them.
        EXPECT_NE(dynamic_cast<avery_page*>(sheets[0]), nullptr);
        EXPECT_TRUE(bench.report_views.report_views.empty()) << "label sheets carry no page number";
    }
}

TEST(script_page_printing_test, the_show_description_joins_title_location_client_and_the_date)
{
    struct row {
        std::string location;
        std::string client;
        std::string description;
    };
    // The location brings its own leading comma and the client a trailing space after its bracket,
    // so with a client there are two spaces before the @.
    const std::vector<row> table{
        {"", "", "New script @ 12/27/2026 21:30:05"},
        {"Lakeside", "", "New script, Lakeside @ 12/27/2026 21:30:05"},
        {"", "Town", "New script (Town)  @ 12/27/2026 21:30:05"},
        {"Lakeside", "Town", "New script, Lakeside (Town)  @ 12/27/2026 21:30:05"},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.description);
        printing_bench bench;
        bench.shown().texts["location_text_block"] = r.location;
        bench.shown().texts["client_text_block"] = r.client;
        // Fixing both pickers makes the whole description predictable, down to the seconds.
        bench.shown().texts["show_date_picker"] = "2026-12-27";
        bench.shown().texts["show_time_picker"] = "21:30:05";
        // The description is stored by this call and only read back by the next one, so the order
        // matters.
        bench.page().print_description_set();
        EXPECT_EQ(bench.page().print_description(), r.description);
    }
}

// Merges a text against the document's values together with those of its first page, so one text
// can mix names from both. Without merge data it returns a plain message, which shows up in the
// failed comparison instead of dereferencing null.
std::string merged(const script_page& page, const std::string& text)
{
    const auto document = page.print_document_merge();
    if (!document) {
        return "no merge data";
    }
    return merge_data::merge_string({document, document->page_data_list.at(0)}, text);
}

TEST(script_page_printing_test, the_site_plan_merges_counts_addresses_and_the_header_into_one_page)
{
    printing_bench bench;
    bench.front->set_height(2.5);
    bench.page().positions_list().add(bench.front);
    bench.page().positions_list().add(bench.back);
    // Listed but without cues, to show that such a position still gets its names merged, with a
    // count of 0 and an empty address list.
    bench.page().positions_list().add(wiring_position("Spare"));
    bench.shown().texts["location_text_block"] = "Lakeside";
    bench.shown().texts["client_text_block"] = "Town";
    bench.shown().texts["show_date_picker"] = "2026-12-27";
    bench.shown().texts["show_time_picker"] = "21:30:05";
    // The merge values are built when the button is pressed, so the first press captures the
    // unwired script and a second one is needed after wiring.
    bench.page().site_plan_print_pressed();
    EXPECT_EQ(merged(bench.page(), "[[Front_CUE_COUNT]]|[[Front_FA_LIST:, ]]"), "0|") << "nothing wired yet";

    bench.wire(20, 2);
    // The changed cue gets a new connection and its old one turns obsolete. Front must still count
    // 20; adding the obsolete one would give 21.
    bench.page().script_cue_list()[0]->set_angle(99);
    bench.page().wire_up_cues_button_pressed();
    ASSERT_EQ(bench.page().script_wiring().obsolete_connections.size(), 1U);
    bench.page().site_plan_print_pressed();
    EXPECT_EQ(merged(bench.page(), "[[Front_CUE_COUNT]] [[Back_CUE_COUNT]] [[Spare_CUE_COUNT]]"), "20 2 0")
        << "obsolete connections are not counted";
    // Front's 20 cues take the 16 terminals of address 1 and four of address 2. Back starts on
    // address 3 instead of filling up address 2, so the lists do not overlap.
    EXPECT_EQ(merged(bench.page(), "[[Front_FA_LIST:, ]]|[[Back_FA_LIST:, ]]|[[Spare_FA_LIST:, ]]"), "1,2|3|")
        << "the merge engine trims the separator option to a comma";
    EXPECT_EQ(merged(bench.page(), "[[Front_WIRING_GROUP]] [[Front_HEIGHT]]"), "Front 2.5");
    EXPECT_EQ(merged(bench.page(), "[[PAGE_NUMBER]]/[[PAGE_COUNT]] [[TITLE]], [[LOCATION]], [[CLIENT]]"),
              "1/1 New script, Lakeside, Town");
    // The text after the colon is the date format, and a name the merge does not know stays in the
    // text as written.
    EXPECT_EQ(merged(bench.page(), "[[SHOW_DATE_TIME:yyyy-MM-dd]] [[Unknown_CUE_COUNT]]"),
              "2026-12-27 [[Unknown_CUE_COUNT]]");

    // Both presses started a job, so unlike the reports the site plan prints even when nothing is
    // wired.
    ASSERT_EQ(bench.printing.shows, 2);
    EXPECT_EQ(bench.printing.task().title(), "Skorvan Site Plan");
    const auto pages = bench.paginate();
    ASSERT_EQ(pages.size(), 1U) << "the site plan is one page";
    EXPECT_EQ(bench.report_views.report_views.back()->title, "Site plan");
    EXPECT_EQ(bench.report_views.report_views.back()->page_number, "Page 1 of 1");
    EXPECT_EQ(bench.printing.task().options().bordering(), print_bordering::default_bordering);
}

TEST(script_page_printing_test, report_rows_fill_each_page_in_the_view_order_taken_at_the_first_page)
{
    // 600 - 40 over 28: twenty rows a page.
    for (const int rows : {20, 21}) {
        SCOPED_TRACE(rows);
        printing_bench bench;
        bench.wire(rows, 0);
        // The key is the negated running number of the terminal, so an ascending sort puts the
        // last wired connection first. A report that ignored the view's order would start with the
        // other end.
        bench.page().wiring_connections_list_view().sort_by_number(
            "cue_terminal", [](const DataModels::wiring_connection& c) { return -c.cue_terminal() - 16 * c.firing_address(); },
            DataModels::SortDirection::Ascending);
        bench.page().wiring_report_button_pressed();
        bench.printing.document().paginate_with(bench.printing.task().options());
        const auto& bodies = bench.report_views.body_views;
        const std::size_t pages = rows == 20 ? 1U : 2U;
        ASSERT_EQ(bodies.size(), pages);
        // The first page holds 20 rows in both cases; with 21 the single remaining row goes to
        // page two.
        EXPECT_EQ(bodies[0]->shown.rows.size(), 20U);
        EXPECT_EQ(bench.report_views.report_views.back()->page_number, "Page " + std::to_string(pages) + " of " + std::to_string(pages));
        auto* body = dynamic_cast<print_body_wiring_report*>(
            dynamic_cast<print_report*>(bench.shown().canvas.children.at(0).get())->get_body());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->data_list().front(), bench.page().wiring_connections_list_view()[0]) << "sorted order";
        // Addresses and terminals count from zero in the model. With 21 rows the last connection
        // is address 1, terminal 4, so 1 * 16 + 4 = 20.
        EXPECT_EQ(body->data_list().front()->firing_address() * 16 + body->data_list().front()->cue_terminal(), rows - 1);
    }
}

TEST(script_page_printing_test, a_page_with_room_for_no_row_still_prints_one_row_a_page)
{
    printing_bench bench;
    // A height of 30 less the 40 taken off for the page leaves nothing for rows of 28. The report
    // falls back to one row a page, so the three rows still end after three pages.
    bench.report_views.geometry = testing::grid_geometry{30, 40, 28};
    bench.wire(3, 0);
    bench.page().wiring_report_button_pressed();
    EXPECT_EQ(bench.paginate().size(), 3U);
    EXPECT_EQ(bench.report_views.report_views.back()->page_number, "Page 3 of 3");
}

TEST(script_page_printing_test, label_sheets_skip_the_used_cells_and_carry_a_positions_copies_over)
{
    printing_bench bench;
    bench.wire(3, 0);
    // Selected in reverse, so that labels following the click order would come out as 3 and 1
    // instead of 1 and 3.
    bench.shown().selections["wiring_connections_data_grid"] = {2, 0};
    bench.confirm_labels(5);
    bench.page().wiring_labels_button_pressed();
    auto sheets = bench.paginate();
    ASSERT_EQ(sheets.size(), 1U);
    const auto& cells = dynamic_cast<avery_page&>(*sheets[0]).placements();
    // Five skipped cells and two labels make seven. The skipped ones are real placements marked
    // empty, which pushes the first label to cell 5.
    ASSERT_EQ(cells.size(), 7U);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(content_of(*cells[static_cast<std::size_t>(i)].cell), "empty");
    }
    // The label shows the terminal counted from one, so grid rows 0 and 2 read "1" and "3".
    EXPECT_EQ(content_of(*cells[5].cell, "cue_terminal"), "1") << "the first selected row in grid order";
    EXPECT_EQ(content_of(*cells[6].cell, "cue_terminal"), "3");

    printing_bench positions;
    positions.page().positions_list().add(positions.front);
    positions.page().positions_list().add(positions.back);
    positions.page().positions_list().add(wiring_position("Side"));
    positions.shown().selections["positions_print_data_grid"] = {0, 1, 2};
    // Three copies of three positions are 9 labels for a sheet of 8. Front takes cells 0 to 2,
    // Back 3 to 5, and Side gets 6 and 7 with its last copy alone on the second sheet.
    positions.shown().texts["position_labels_quantity_per_text_block"] = "3";
    positions.confirm_labels();
    positions.page().position_labels_button_pressed();
    sheets = positions.paginate();
    ASSERT_EQ(sheets.size(), 2U);
    const auto& first = dynamic_cast<avery_page&>(*sheets[0]).placements();
    const auto& second = dynamic_cast<avery_page&>(*sheets[1]).placements();
    ASSERT_EQ(first.size(), 8U);
    EXPECT_EQ(content_of(*first[6].cell), "Side");
    EXPECT_EQ(content_of(*first[7].cell), "Side");
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(content_of(*second[0].cell), "Side") << "the third copy goes on the next sheet";
}

TEST(script_page_printing_test, a_completion_clears_the_helper_and_only_a_submitted_wiring_label_job_marks_its_rows)
{
    // All four outcomes must clear the canvas, but only the submitted one may mark connections as
    // printed.
    for (const auto completion : {print_task_completion::submitted, print_task_completion::canceled,
                                  print_task_completion::failed, print_task_completion::abandoned}) {
        SCOPED_TRACE(static_cast<int>(completion));
        printing_bench bench;
        bench.wire(4, 0);
        bench.shown().selections["wiring_connections_data_grid"] = {1, 2};
        bench.confirm_labels();
        bench.page().wiring_labels_button_pressed();
        ASSERT_FALSE(bench.paginate().empty());
        // The selection moves to the other two rows while the job is still open, so marking by the
        // current selection would flip the expected pattern.
        bench.shown().selections["wiring_connections_data_grid"] = {0, 3};
        // Completing only queues work for the UI thread; the canvas keeps its pages until that
        // queue is run.
        bench.printing.task().complete(completion);
        EXPECT_FALSE(bench.shown().canvas.children.empty()) << "nothing happens before the UI thread runs it";
        bench.ui.run_until_idle();
        EXPECT_TRUE(bench.shown().canvas.children.empty()) << "the helper's state is cleared";
        std::vector<bool> printed;
        for (const auto& connection : bench.page().wiring_connections_list_view().rows()) {
            printed.push_back(connection->printed());
        }
        const bool marked = completion == print_task_completion::submitted;
        // With a submitted job rows 1 and 2 are marked, and with the other outcomes the whole list
        // stays false.
        EXPECT_EQ(printed, (std::vector<bool>{false, marked, marked, false})) << "the rows printed, not a later selection";
    }
}

TEST(script_page_printing_test, a_completion_from_another_thread_is_posted_and_does_nothing_after_destroy)
{
    printing_bench bench;
    bench.wire(2, 0);
    bench.shown().selections["wiring_connections_data_grid"] = {0};
    bench.confirm_labels();
    bench.page().wiring_labels_button_pressed();
    bench.paginate();
    // The thread is joined before anything is checked, so the flag being still false shows that
    // the work waits in the UI queue and not that the thread was slow.
    std::thread elsewhere([&] { bench.printing.task().complete(print_task_completion::submitted); });
    elsewhere.join();
    EXPECT_FALSE(bench.page().wiring_connections_list_view()[0]->printed());
    bench.ui.run_until_idle();
    EXPECT_TRUE(bench.page().wiring_connections_list_view()[0]->printed());

    printing_bench destroyed;
    destroyed.wire(2, 0);
    destroyed.shown().selections["wiring_connections_data_grid"] = {0};
    destroyed.confirm_labels();
    destroyed.page().wiring_labels_button_pressed();
    // Held separately so that the flag can be read after destroy without going through the page.
    const auto connection = destroyed.page().wiring_connections_list_view()[0];
    // A helper of the test's own lets it call the completion callback directly, both just before
    // and just after destroy.
    print_helper other(destroyed.log, destroyed.shown().canvas, destroyed.page(), destroyed.printing);
    // Posted while the page is still alive, so the queued work itself has to notice the destroy
    // that comes before it runs.
    destroyed.page().print_helper_completed(other, PRINT_ID_WIRING_LABELS, print_task_completion::submitted);
    destroyed.page().destroy();
    destroyed.ui.run_until_idle();
    EXPECT_FALSE(connection->printed()) << "posted before destroy, run after it: nothing";
    destroyed.page().print_helper_completed(other, PRINT_ID_WIRING_LABELS, print_task_completion::submitted);
    // The return value is the number of queued items that ran; zero means the callback gave up
    // before posting.
    EXPECT_EQ(destroyed.ui.run_until_idle(), 0U) << "after destroy nothing is posted";
}

TEST(script_page_printing_test, a_label_dialog_answered_after_destroy_starts_nothing)
{
    printing_bench bench;
    bench.wire(2, 0);
    bench.shown().selections["wiring_connections_data_grid"] = {0};
    // No answer is scripted, so the dialog stays open and can be answered after the page is
    // destroyed.
    bench.page().wiring_labels_button_pressed();
    ASSERT_EQ(bench.logic_dialogs.open_count(), 1U);
    bench.page().destroy();
    // Primary is the answer that confirms printing, so only the destroyed page keeps the job from
    // starting.
    bench.logic_dialogs.press_open(logic_dialog_result::primary);
    EXPECT_EQ(bench.printing.shows, 0);
}

}  // namespace
}  // namespace Skorvan
