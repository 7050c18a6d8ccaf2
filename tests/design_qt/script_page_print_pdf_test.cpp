// Every print job of the script page end to end, offscreen: the real widgets, the real report
// pages, label sheets and printed site plan, printed into PDF files and read back with pdftotext.
// Also a wire-up in the real view filling the wiring grids, and the printed mark after a
// submitted wiring-label job.
#include "design_qt/script_page_print_rig.h"
#include "platform_qt/qt_test_application.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/text_placement_item.h"
#include "printing/print_label_content_dialog.h"
#include "printing_qt/pdf_tools.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using testing::pdf_page_count;
using testing::pdf_page_text;
using ::testing::HasSubstr;

// Presses the script page's wiring and print buttons through a rig and checks the grids, the log
// or the text of the resulting PDF. with_application readies the Qt application and the log
// variable before the fixture builds its widgets. A test adds cues, wires them up, selects rows
// and queues dialog answers, and only then presses a button. Every job of a fixture prints to the
// same path, so a test with several jobs has to clear the file between them.
struct with_application {
    with_application()
    {
        testing::qt_test_application();
        // The page's log goes to stderr, where a test may read it.
        ::setenv("SKORVAN_DEBUG_LOG", "1", 1);
    }
};

// Base classes are constructed before members, so the application exists by the time rig creates
// widgets. Setting it up in the constructor body would be too late.
class script_page_print_pdf_test : public ::testing::Test, private with_application {
protected:

    std::string all_text() const
    {
        std::string text;
        // An unreadable file counts as zero pages and gives an empty text. Checks for expected
        // words then fail, but a check that words are absent would pass, so pair it with a
        // positive one.
        const int pages = pdf_page_count(pdf).value_or(0);
        for (int page = 1; page <= pages; ++page) {
            text += pdf_page_text(pdf, page);
        }
        return text;
    }

    // Queues one answer for the label dialog, so call it before the press that opens the dialog.
    // The skip count goes through the text box handler as text, as if it had been typed.
    void confirm_labels(int skip = 0)
    {
        rig.logic_dialogs.script<print_label_content_dialog>([skip](print_label_content_dialog& dialog) {
            dialog.skip_text_box_changed(std::to_string(skip));
            return logic_dialog_result::primary;
        });
    }

    // The order of these three matters: pdf is built from folder and rig from pdf. Destruction
    // runs in reverse, so the rig is gone before the folder it prints into.
    testing::temporary_folder folder;
    std::filesystem::path pdf = folder / "job.pdf";
    testing::script_page_print_rig rig{pdf};
};

TEST_F(script_page_print_pdf_test, a_wire_up_in_the_view_fills_the_wiring_and_firing_units_grids)
{
    rig.add_cues(20, 2);
    EXPECT_EQ(rig.grid_rows("wiring_connections_data_grid"), 0);
    rig.press("wire_up_cues_button");
    // One connection for each of the 20 + 2 cues. With 16 terminals to a unit, the 20 cues need
    // two units and the 2 at the other position a third.
    EXPECT_EQ(rig.grid_rows("wiring_connections_data_grid"), 22);
    EXPECT_EQ(rig.grid_rows("firing_units_data_grid"), 3);
    EXPECT_EQ(rig.grid_rows("obsolete_wiring_connections_data_grid"), 0);
    EXPECT_TRUE(rig.page->changes_made());
}

TEST_F(script_page_print_pdf_test, a_submitted_wiring_label_job_shows_yes_in_the_printed_column)
{
    rig.add_cues(3, 0);
    rig.press("wire_up_cues_button");
    // Row 1 is left out on purpose, so the column must show NO between two YES.
    rig.view->set_selected_rows("wiring_connections_data_grid", {0, 2});
    confirm_labels();
    rig.press("wiring_labels_button");
    // The streamed message is evaluated only when the assertion fails, so the empty optional is
    // not dereferenced on success.
    ASSERT_FALSE(rig.pdf_printing->last_failure().has_value()) << *rig.pdf_printing->last_failure();
    EXPECT_THAT(all_text(), HasSubstr("CK-301"));
    auto* grid = dynamic_cast<QAbstractItemView*>(&rig.view->named("wiring_connections_data_grid"));
    ASSERT_NE(grid, nullptr);
    const auto* model = grid->model();
    int printed_column = -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        // Leaving off the first letter matches the header with either a capital or a small p. If
        // no header matches, -1 remains and the assertion below stops the test.
        if (model->headerData(column, Qt::Horizontal).toString().contains(QStringLiteral("rint"))) {
            printed_column = column;
        }
    }
    ASSERT_GE(printed_column, 0);
    std::vector<std::string> printed;
    for (int row = 0; row < model->rowCount(); ++row) {
        printed.push_back(model->data(model->index(row, printed_column)).toString().toStdString());
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"YES", "NO", "YES"}));
}

TEST_F(script_page_print_pdf_test, no_wiring_or_printing_control_reaches_a_pending_handler)
{
    rig.add_cues(2, 1);
    // One answer for each question the presses below raise. Answering none to the reset leaves the
    // wiring in place, and the check on the first connection needs it.
    for (int unanswered = 0; unanswered < 4; ++unanswered) {
        rig.dialogs.script(content_dialog_result::none);
    }
    ::testing::internal::CaptureStderr();
    // Wiring up comes first so that the later commands have connections to work on.
    for (const char* button :
         {"wire_up_cues_button", "wiring_report_button", "obsolete_wiring_report_button", "firing_units_report_button",
          "material_position_report_button", "mortar_pick_list_report_button", "pick_list_report_button",
          "classification_weights_report_button", "print_cues_list_button", "wiring_labels_button",
          "firing_unit_labels_button", "material_position_labels_button", "position_labels_button",
          "reset_wiring_button", "site_plan_print_button", "wiring_descriptive_angles_checkbox"}) {
        rig.press(button);
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    // This means something only because with_application sends the log to stderr; with no log the
    // text would be absent anyway.
    EXPECT_THAT(log, ::testing::Not(HasSubstr("not built yet")));
    EXPECT_TRUE(rig.page->script_wiring().current_connections[0]->using_descriptive_angles());
    EXPECT_EQ(rig.dialogs.shown().size(), 4U) << "three label commands asked for a selection, reset asked once";
}

// One print job: the button to press, the texts its PDF must contain, and an optional step run
// just before the press. An empty prepare must be tested before the call, since calling an empty
// std::function throws.
struct pdf_job {
    const char* button;
    std::vector<std::string> expected;
    std::function<void(testing::script_page_print_rig&)> prepare;
};

TEST_F(script_page_print_pdf_test, each_of_the_thirteen_jobs_prints_its_pages_into_a_pdf)
{
    rig.add_cues(60, 3);
    rig.press("wire_up_cues_button");
    // Changing a cue that is already wired and wiring up again leaves an outdated connection
    // behind, which gives the obsolete report a row.
    rig.page->script_cue_list()[0]->set_angle(99);
    rig.press("wire_up_cues_button");
    rig.view->set_text("location_text_block", "Lakeside");
    rig.view->set_text("client_text_block", "Town");
    // The pick list, mortar list and weights get their rows directly, so these reports do not
    // depend on the page working them out.
    auto pick = std::make_shared<DataModels::pick_list_item>();
    pick->set_material(rig.front_shell);
    pick->set_quantity(60);
    rig.page->pick_list().add(pick);
    auto mortar = std::make_shared<DataModels::mortar_pick_list_item>();
    mortar->set_position_name("Front");
    mortar->set_calibre(30);
    mortar->set_quantity(4);
    rig.page->mortar_pick_list().add(mortar);
    auto weight = std::make_shared<DataModels::classification_weight>();
    weight->set_classification("1.4G");
    weight->set_gross_weight(12.5);
    rig.page->class_weights().class_weights.add(weight);
    auto note = rig.page->site_plan_placement_surface().get_placement_item<PlacementSurface::text_placement_item>();
    note->set_user_visibility(PlacementSurface::visibility::visible);
    note->visibility_change();
    // The placeholders are filled in when printing: 60 cues at 16 to a unit take units 1 to 4, and
    // the location is the text entered above.
    note->activate(10, 10, 200, 20, "", PlacementSurface::placement_item_z_order::dynamic, false, "DejaVu Sans", 6,
                   DataModels::colour(0, 0, 0, 255), 400, 0, 0, 1, 2,
                   "Front [[Front_CUE_COUNT]] cues on [[Front_FA_LIST:, ]] at [[LOCATION]]");
    rig.page->site_plan_items_to_edit().push_back(note);

    const std::vector<pdf_job> jobs{
        {"wiring_report_button", {"Cue wiring", "Front", "CK-301", "Page 1 of 2", "Page 2 of 2"}, {}},
        {"obsolete_wiring_report_button", {"Obsolete Cue wiring", "Front", "Page 1 of 1"}, {}},
        {"firing_units_report_button", {"Firing units", "Wiring group", "Back", "Page 1 of 1"}, {}},
        {"material_position_report_button", {"Material positioning", "Back", "Page 1 of"}, {}},
        {"mortar_pick_list_report_button", {"Mortar Pick list", "Front", "Page 1 of 1"}, {}},
        {"pick_list_report_button", {"Pick list", "CK-301", "Page 1 of 1"}, {}},
        {"classification_weights_report_button", {"Weights", "1.4G", "Page 1 of 1"}, {}},
        {"print_cues_list_button", {"Cue list", "Material CK-302", "Page 1 of"}, {}},
        {"wiring_labels_button", {"CK-301", "Front"},
         [this](testing::script_page_print_rig& r) {
             r.view->set_selected_rows("wiring_connections_data_grid", {0, 1, 2});
             confirm_labels(5);
         }},
        {"firing_unit_labels_button", {"QUELLIX", "Lakeside"},
         [this](testing::script_page_print_rig& r) {
             r.view->set_selected_rows("firing_units_data_grid", {0, 1});
             confirm_labels();
         }},
        {"material_position_labels_button", {"Back", "Lakeside"},
         [this](testing::script_page_print_rig& r) {
             // Rows count from zero and the 60 Front cues come first, so 61 and 62 are Back cues,
             // as the expected text requires.
             r.view->set_selected_rows("material_position_data_grid", {61, 62});
             confirm_labels();
         }},
        {"position_labels_button", {"Front", "Back", "Lakeside"},
         [this](testing::script_page_print_rig& r) {
             r.view->set_selected_rows("positions_print_data_grid", {0, 1});
             r.view->set_text("position_labels_quantity_per_text_block", "2");
             confirm_labels();
         }},
        {"site_plan_print_button", {"Site plan", "Page 1 of 1", "Front 60 cues on 1,2,3,4 at Lakeside"}, {}},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.button);
        // Without this, a file left by the previous job would satisfy the exists check even if the
        // current job printed nothing.
        std::filesystem::remove(pdf);
        if (job.prepare) {
            job.prepare(rig);
        }
        rig.press(job.button);
        ASSERT_FALSE(rig.pdf_printing->last_failure().has_value()) << *rig.pdf_printing->last_failure();
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const std::string text = all_text();
        if (std::getenv("SKORVAN_DUMP_PDF_TEXT") != nullptr) {
            std::cerr << job.button << ":\n" << text.substr(0, 1500) << "\n";
        }
        for (const auto& expected : job.expected) {
            EXPECT_THAT(text, HasSubstr(expected));
        }
        // The button's name decides which rule applies: label sheets must have no page numbers,
        // while the reports and the site plan must carry the show description.
        if (std::string(job.button).find("labels") == std::string::npos) {
            EXPECT_THAT(text, HasSubstr("New script, Lakeside (Town) @ ")) << "the show description (pdftotext shows one blank for two)";
        } else {
            EXPECT_THAT(text, ::testing::Not(HasSubstr("Page 1 of"))) << "label sheets have no page numbers";
        }
    }
}

}  // namespace
}  // namespace Skorvan
