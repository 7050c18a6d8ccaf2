// The settings page's label print adjustments, its service-mode access code and its test print,
// against a recording view and a recording print pipeline.
#include "shell/app_settings_page_rig.h"

#include "build_settings.h"
#include "model/number_formatter.h"
#include "support/property_change_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::app_settings_page_rig;
using box = settings_text_box;
using mark = settings_error_mark;

// The order used by adjustments_of and by both arrays of save_label_case. The loops pair them by
// index, so a change of order here has to be made in all of them.
constexpr std::array<box, 6> adjustment_boxes{box::top_adjust,   box::left_adjust, box::label_width_adjust,
                                              box::label_height_adjust, box::row_adjust, box::column_adjust};

// Puts the six stored values into one array, so that one comparison covers the whole row and an
// unexpected change in any of them shows.
std::array<double, 6> adjustments_of(const DataModels::label_settings& s)
{
    return {s.top_adj_mm(), s.left_adj_mm(), s.label_width_adj_mm(), s.label_height_adj_mm(), s.row_adj_mm(), s.column_adj_mm()};
}

// The boxes' texts, the marks expected after the press and the values then stored. Empty marks
// mean that the store is accepted.
struct save_label_case {
    const char* name;
    std::array<const char*, 6> texts;  // top, left, label width, label height, row, column
    std::vector<mark> marks;
    std::array<double, 6> stored;      // in the same order; all 0 when nothing is stored
};

// The boxes are read in a fixed order up to the first one that holds no number. Nothing is stored
// then, not even the good values read before it, so a row is changed as a whole or not at all.
TEST(AppSettingsPageLabels, SaveLabelStoresTheBoxesOrMarksTheFirstThatIsNoNumber)
{
    // A finite number outside the range is limited, while text that gives no finite number is
    // refused: 75 becomes 50, but 1e999 overflows a double and is marked. With abc in the top box
    // and nothing in the left one, only the top is marked.
    const std::vector<save_label_case> cases{
        {"decimals", {"12.5", "12.5", "12.5", "12.5", "12.5", "12.5"}, {}, {12.5, 12.5, 12.5, 12.5, 12.5, 12.5}},
        {"beyond +50 is held at 50", {"75", "75", "75", "75", "75", "75"}, {}, {50, 50, 50, 50, 50, 50}},
        {"below -50 is held at -50", {"-80", "-80", "-80", "-80", "-80", "-80"}, {}, {-50, -50, -50, -50, -50, -50}},
        {"spaces, signs and exponents", {" 1e1 ", "+2", "-0.5", "3.", ".25", "1E-1"}, {}, {10, 2, -0.5, 3, 0.25, 0.1}},
        {"bad top before empty left", {"abc", "", "1", "1", "1", "1"}, {mark::top_adjust}, {}},
        {"a group separator", {"1,5", "1", "1", "1", "1", "1"}, {mark::top_adjust}, {}},
        {"NaN", {"1", "NaN", "1", "1", "1", "1"}, {mark::left_adjust}, {}},
        {"an infinity", {"1", "1", "1", "1", "Infinity", "1"}, {mark::row_adjust}, {}},
        {"too large for a double", {"1", "1", "1", "1e999", "1", "1"}, {mark::label_height_adjust}, {}},
        {"empty column, read last", {"1", "1", "1", "1", "1", ""}, {mark::column_adjust}, {}},
    };
    for (const auto& c : cases) {
        app_settings_page_rig rig;
        rig.choose("Avery J8165");
        // All six boxes are typed before the press, so a case shows the first fault found and not
        // the last box touched.
        for (std::size_t i = 0; i < adjustment_boxes.size(); ++i) {
            rig.type(adjustment_boxes[i], c.texts[i]);
        }
        rig.page->save_label_pressed();
        EXPECT_EQ(rig.view.shown_marks(), c.marks) << c.name;
        // Exact comparison is fine for 1E-1 as well, since the text and the literal 0.1 give the
        // same double.
        EXPECT_EQ(adjustments_of(*rig.app_settings->find_label_settings("Avery J8165")), c.stored) << c.name;
        if (c.marks.empty()) {
            // The boxes are rewritten from the stored values: " 1e1 " turns into 10 and "3." into
            // 3, and a limited 75 reads 50.
            for (std::size_t i = 0; i < adjustment_boxes.size(); ++i) {
                EXPECT_EQ(rig.view.box_text(adjustment_boxes[i]), DataModels::general_number_text(c.stored[i]))
                    << c.name << ": the box shows what was stored";
            }
        }
        // The other label type must keep its zeros, whatever happens to the chosen one.
        EXPECT_EQ(adjustments_of(*rig.app_settings->find_label_settings("Avery L7654")), (std::array<double, 6>{})) << c.name;
    }
}

TEST(AppSettingsPageLabels, AStoreSaysWhichValuesWereLimitedAndThatTheFileIsWrittenBySave)
{
    app_settings_page_rig rig;
    rig.choose("Avery L7654");
    // Four boxes keep this value within the range; only the two typed next are limited and may be
    // named in the message.
    for (const box b : adjustment_boxes) {
        rig.type(b, "1.5");
    }
    rig.type(box::left_adjust, "75");
    rig.type(box::column_adjust, "-60");
    rig.page->save_label_pressed();
    EXPECT_EQ(rig.view.box_text(box::left_adjust), "50");
    EXPECT_EQ(rig.view.box_text(box::column_adjust), "-50");
    EXPECT_EQ(rig.view.box_text(box::top_adjust), "1.5");
    // Each limited box is listed with the value it was held to. The message also says that the
    // store is in memory only until the settings are saved.
    EXPECT_EQ(rig.view.message, "Adjustments of Avery L7654 stored; limited to the range -50 to 50 mm: Left (mm) to 50, "
                                "Column (mm) to -50. Save settings writes them to the file.");
    EXPECT_EQ(rig.view.message_argb, AppSettingsPage::message_done_argb);

    // Both values are now within -50 to 50, so the part about limits must go and not linger from
    // the store before.
    rig.type(box::left_adjust, "12");
    rig.type(box::column_adjust, "-12");
    rig.page->save_label_pressed();
    EXPECT_EQ(rig.view.message, "Adjustments of Avery L7654 stored. Save settings writes them to the file.");

    // A refused store hides the line of the one before.
    rig.type(box::top_adjust, "x");
    rig.page->save_label_pressed();
    EXPECT_EQ(rig.view.message, "");
}

// The chosen row is checked before any box is read: six bad texts add no mark of their own.
TEST(AppSettingsPageLabels, WithoutAChosenRowOnlyTheLabelTypeIsMarked)
{
    app_settings_page_rig rig;
    for (const box b : adjustment_boxes) {
        rig.type(b, "bad");
    }
    rig.page->save_label_pressed();
    EXPECT_THAT(rig.view.shown_marks(), ElementsAre(mark::label_type));
}

TEST(AppSettingsPageLabels, StoresAreAnnouncedInTheirOrderAndTheGridRowFollows)
{
    app_settings_page_rig rig;
    rig.choose("Avery L7654");
    const auto settings = rig.app_settings->find_label_settings("Avery L7654");
    // Records the property names in the order in which the setters announce them.
    testing::property_change_recorder announced(*settings);
    std::vector<std::ptrdiff_t> replaced_rows;
    // Every changed property reaches the list as a change at the row's index, which is what lets a
    // grid redraw that row.
    const auto hook = rig.app_settings->labels_settings.CollectionChanged.subscribe(
        [&](const auto&, const collection_changed_args<DataModels::label_settings>& change) {
            replaced_rows.push_back(change.new_starting_index);
        });
    // Unlike the initial 0 in all six boxes, so each store is a real change with something to
    // announce.
    for (const box b : adjustment_boxes) {
        rig.type(b, "4.5");
    }
    rig.page->save_label_pressed();

    // The order of storing is not the order of the boxes: the label's height comes before its
    // width, and the column before the row.
    EXPECT_THAT(announced.names,
                ElementsAre("top_adj_mm", "left_adj_mm", "label_height_adj_mm", "label_width_adj_mm", "column_adj_mm",
                            "row_adj_mm"));
    // Avery L7654 is the first entry, so the six stores give six changes at index 0.
    EXPECT_EQ(replaced_rows, std::vector<std::ptrdiff_t>(6, 0));
    EXPECT_EQ(AppSettingsPage::label_settings_cell_text(*settings, 0), "Avery L7654");
    EXPECT_EQ(AppSettingsPage::label_settings_cell_text(*settings, 6), "4.5");
}

TEST(AppSettingsPageLabels, ChoosingARowShowsItsValuesAndClearsTheMarks)
{
    app_settings_page_rig rig;
    const auto settings = rig.app_settings->find_label_settings("Avery J8165");
    // Set on the model itself, so the boxes can get these values only when the row is chosen. The
    // six differ from each other, which would expose two swapped boxes.
    settings->set_top_adj_mm(1.25);
    settings->set_left_adj_mm(-3);
    settings->set_label_width_adj_mm(0.1);
    settings->set_label_height_adj_mm(50);
    settings->set_column_adj_mm(7);
    settings->set_row_adj_mm(-0.5);
    rig.page->save_label_pressed();  // no row yet: marks the label type
    // Losing the selection is not the same as choosing a row: the mark must stay until a row is
    // really chosen.
    rig.page->label_settings_grid_selection_changed(std::nullopt);
    EXPECT_THAT(rig.view.shown_marks(), ElementsAre(mark::label_type));

    rig.choose("Avery J8165");
    EXPECT_THAT(rig.view.shown_marks(), IsEmpty());
    EXPECT_EQ(rig.view.label_type_text, "Avery J8165");
    EXPECT_EQ(rig.view.boxes.at(box::top_adjust), "1.25");
    EXPECT_EQ(rig.view.boxes.at(box::left_adjust), "-3");
    EXPECT_EQ(rig.view.boxes.at(box::label_width_adjust), "0.1");
    EXPECT_EQ(rig.view.boxes.at(box::label_height_adjust), "50");
    EXPECT_EQ(rig.view.boxes.at(box::column_adjust), "7");
    EXPECT_EQ(rig.view.boxes.at(box::row_adjust), "-0.5");
}

// The access code is typed into the top adjustment box and recognised when the label is saved.
// That press is then finished: it reads no other box and needs no chosen row.
TEST(AppSettingsPageLabels, TheAccessCodeSwitchesServiceModeOnOnceAndStoresNothing)
{
    app_settings_page_rig rig;
    testing::property_change_recorder announced(rig.calib_activation);
    // No valid id, so the press below leaves a mark that has nothing to do with the labels.
    rig.type(box::fsk_ff_id, "x");
    static_cast<void>(rig.page->generate_fsk_pressed());  // leaves the fire-file id marked
    rig.type(box::top_adjust, std::string(build_settings::service_access_code));

    // No row is chosen here, yet the label type is not marked below, so the code is looked at
    // before the row.
    rig.page->save_label_pressed();

    EXPECT_EQ(rig.view.boxes.at(box::top_adjust), "ACTIVATED");
    EXPECT_TRUE(rig.calib_activation.activated());
    EXPECT_THAT(rig.view.shown_marks(), ElementsAre(mark::fsk_ff_id));  // no mark is cleared
    EXPECT_EQ(adjustments_of(*rig.app_settings->find_label_settings("Avery J8165")), (std::array<double, 6>{}));

    // Entering the code again while service mode is on must not announce the change a second time.
    rig.type(box::top_adjust, std::string(build_settings::service_access_code));
    rig.page->save_label_pressed();
    EXPECT_THAT(announced.names, ElementsAre("activated"));

    // Saved again with a row chosen, "ACTIVATED" is no number.
    rig.choose("Avery J8165");
    // The confirmation text left in the box is ordinary text to the next save, which tries to read
    // it as a number.
    rig.type(box::top_adjust, "ACTIVATED");
    rig.page->save_label_pressed();
    EXPECT_THAT(rig.view.shown_marks(), ElementsAre(mark::top_adjust));
}

TEST(AppSettingsPageLabels, TheCodeComparesWholeAndCaseSensitively)
{
    const std::string code(build_settings::service_access_code);
    std::string lower = code;
    for (char& c : lower) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char may hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Wrong case, a space after, a space before, and the last character missing. The number boxes
    // accept spaces around a value, but the code must not.
    for (const std::string& typed : {lower, code + " ", " " + code, code.substr(0, code.size() - 1)}) {
        app_settings_page_rig rig;
        // With a row chosen, a text that is not the code goes on to be read as a number, so the
        // top box gets the mark.
        rig.choose("Avery J8165");
        rig.type(box::top_adjust, typed);
        rig.page->save_label_pressed();
        EXPECT_FALSE(rig.calib_activation.activated()) << typed;
        EXPECT_THAT(rig.view.shown_marks(), ElementsAre(mark::top_adjust)) << typed;
        EXPECT_EQ(rig.view.boxes.at(box::top_adjust), typed);
    }
}

TEST(AppSettingsPageLabels, TheDebugLogNeverHoldsTheCode)
{
    // Set before the rig is made, since its debug log starts writing to stderr from the variable.
    const testing::scoped_environment debug_to_stderr("SKORVAN_DEBUG_LOG", "1");
    ::testing::internal::CaptureStderr();
    {
        app_settings_page_rig rig;  // its debug log now writes to stderr
        std::string lower(build_settings::service_access_code);
        // Only the first letter changes, which gives a near miss. What a user typed wrongly must
        // not be logged either, as it would give away nearly the whole code.
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        rig.type(box::top_adjust, lower);
        rig.page->save_label_pressed();
        rig.type(box::top_adjust, std::string(build_settings::service_access_code));
        rig.page->save_label_pressed();
        // Done inside the block, so that whatever the page logs while closing is captured too.
        rig.page->destroy();
        EXPECT_TRUE(rig.calib_activation.activated());
    }
    const std::string written = ::testing::internal::GetCapturedStderr();
    // Shows that the log really was captured; without this, the next check would also pass on
    // empty output.
    EXPECT_THAT(written, ::testing::HasSubstr("service mode on"));
    // The search leaves out the code's first character, so one look finds both the exact code and
    // the variant with its first letter changed.
    EXPECT_EQ(written.find(build_settings::service_access_code.substr(1)), std::string::npos);
}

// --- test print ---

class AppSettingsPageTestPrint : public ::testing::Test {
protected:
    // The newest pipeline. One is made at each activation of the page, so a test must activate the
    // page before it calls this; back() on an empty list is undefined.
    testing::fake_test_print_support::pipeline_record& pipeline() { return *rig.test_prints.pipelines.back(); }

    app_settings_page_rig rig;
};

TEST_F(AppSettingsPageTestPrint, WithoutARowTheUserIsAskedToChooseOne)
{
    rig.page->becomes_active();
    // Scripts how the dialog is closed, so the press can finish without a user.
    rig.dialogs.script(content_dialog_result::none);
    const auto done = rig.page->test_print_pressed();
    EXPECT_TRUE(done.ready());
    ASSERT_EQ(rig.dialogs.shown().size(), 1u);
    EXPECT_EQ(rig.dialogs.shown()[0].title, "Print test labels.");
    EXPECT_EQ(rig.dialogs.shown()[0].content, "Select a label type");
    EXPECT_EQ(rig.dialogs.shown()[0].close_button_text, "Dismiss");
    // The row is checked before anything is prepared: no sheet may be made.
    EXPECT_TRUE(rig.test_prints.sheets.empty());
}

// Printing takes a window that can print and the test print's pipeline and sheets.
TEST(AppSettingsPageWithoutPrinting, TheButtonIsCollapsedAndNothingReportsAPrint)
{
    enum class missing { support_of_the_window, print_manager, test_print_support };
    // Takes away one requirement at a time, as each of them alone must be enough to switch
    // printing off.
    for (const missing what : {missing::support_of_the_window, missing::print_manager, missing::test_print_support}) {
        SCOPED_TRACE(static_cast<int>(what));
        app_settings_page_rig rig;
        // Set before the page is made again below, as are the two pointers, because the rig's
        // first page was built with everything present.
        rig.window_printing.supported = what != missing::support_of_the_window;
        if (what == missing::print_manager) {
            rig.page_printing = nullptr;
        }
        if (what == missing::test_print_support) {
            rig.page_test_prints = nullptr;
        }
        // Replaces the rig's page with one that gets the reduced set.
        rig.make_page();
        rig.page->becomes_active();
        EXPECT_EQ(rig.view.test_print_visible, false);
        EXPECT_TRUE(rig.test_prints.pipelines.empty());

        // A row is chosen, so the dialog that follows cannot be the one asking for a label type.
        // The button is hidden, but a press must still be answered.
        rig.choose("Avery L7654");
        rig.dialogs.script(content_dialog_result::none);
        static_cast<void>(rig.page->test_print_pressed());
        ASSERT_EQ(rig.dialogs.shown().size(), 1u);
        EXPECT_EQ(rig.dialogs.shown()[0].title, "Print test labels.");
        EXPECT_EQ(rig.dialogs.shown()[0].content, "Printing is not available.");
        EXPECT_TRUE(rig.test_prints.sheets.empty());
    }
}

TEST_F(AppSettingsPageTestPrint, AbortStartsNothingAndOkShowsThePrintDialog)
{
    rig.page->becomes_active();
    EXPECT_EQ(rig.view.test_print_visible, true);
    rig.choose("Avery L7654");

    // The confirmation has OK as its primary button and Abort as its close button, so closing it
    // in any other way also counts as a refusal.
    rig.dialogs.script(content_dialog_result::none);  // "Abort"
    static_cast<void>(rig.page->test_print_pressed());
    ASSERT_EQ(rig.dialogs.shown().size(), 1u);
    // This reference is used only up to the next press, which records another dialog and may move
    // the earlier ones.
    const auto& confirm = rig.dialogs.shown()[0];
    EXPECT_EQ(confirm.title, "Print firing unit labels.");
    EXPECT_EQ(confirm.content, "Make sure printer is loaded with 1 x Avery L7654 pages.");
    EXPECT_EQ(confirm.primary_button_text, "OK");
    EXPECT_EQ(confirm.close_button_text, "Abort");
    // The pipeline exists since the activation, but after a refusal it must not have been asked to
    // show anything.
    EXPECT_TRUE(pipeline().shown.empty());

    rig.dialogs.script(content_dialog_result::primary);
    const auto done = rig.page->test_print_pressed();
    // Lets the work queued on the UI finish before looking at what the pipeline was asked to show.
    rig.ui.run_until_idle();
    EXPECT_TRUE(done.ready());
    ASSERT_EQ(pipeline().shown.size(), 1u);
    EXPECT_EQ(pipeline().shown[0].first, "Skorvan Firing unit test labels");
    EXPECT_EQ(pipeline().shown[0].second, PRINT_ID_NONE);
    // Compared by address: the sheets must get the application's own settings object, so that
    // adjustments stored a moment ago take effect without a save.
    EXPECT_EQ(rig.test_prints.sheets_settings, rig.app_settings.get());  // margins from the stored settings
}

TEST_F(AppSettingsPageTestPrint, TheJobHasOneSheetFilledWithBlackAreasUntilItIsFull)
{
    // The capacities are those of the sheets, 8 and 40 labels, and the page has to reach them
    // without being told.
    for (const auto& [type, capacity] : {std::pair{"Avery J8165", 8}, std::pair{"Avery L7654", 40}}) {
        rig.page->becomes_active();
        rig.choose(type);
        rig.dialogs.script(content_dialog_result::primary);
        static_cast<void>(rig.page->test_print_pressed());
        rig.ui.run_until_idle();
        EXPECT_EQ(pipeline().host, rig.page.get());

        // Pages are asked for by handing in the one before: nullptr asks for the first, and the
        // first asks for a second. As the job has one sheet, the second answer is nullptr, which
        // ends it.
        const auto first = rig.page->test_print_page(nullptr);
        ASSERT_EQ(first, rig.test_prints.sheets.back()) << type;
        EXPECT_EQ(rig.page->test_print_page(first.get()), nullptr) << type;
        // Keeps making cells and placing them until the sheet refuses one, so for 8 labels 9 cells
        // are created.
        rig.page->fill_test_sheet(*first);

        const auto& sheet = *rig.test_prints.sheets.back();
        EXPECT_EQ(sheet.placed.size(), static_cast<std::size_t>(capacity)) << type;
        EXPECT_EQ(sheet.created, capacity + 1) << type;  // the refused one is made and dropped
        for (const auto& cell : sheet.placed) {
            // The cell's body must be a rectangle; the cast gives nullptr for anything else, and
            // the assertion stops before it is read.
            const auto* rectangle = dynamic_cast<const print_rectangle*>(cell->body.get());
            ASSERT_NE(rectangle, nullptr);
            EXPECT_EQ(rectangle->stroke, (DataModels::colour{0, 0, 0, 255}));
            EXPECT_EQ(rectangle->fill, (DataModels::colour{0, 0, 0, 255}));
            EXPECT_EQ(rectangle->thickness, 1.0);
            EXPECT_TRUE(rectangle->is_visible);
        }
        testing::fake_print_task task;
        // Borderless, so that the printer adds no margin of its own to the sheet's.
        rig.page->set_test_print_options(task);
        EXPECT_EQ(task.options().bordering(), print_bordering::borderless);
        // Ends this round's registration, so that the next label type starts with a new pipeline.
        rig.page->becomes_inactive();
    }
}

// Paginating again unloads the sheet the last pagination filled; the new one must be fillable.
TEST_F(AppSettingsPageTestPrint, PaginatingAgainGivesAFreshSheetOfTheSameType)
{
    rig.page->becomes_active();
    rig.choose("Avery J8165");
    rig.dialogs.script(content_dialog_result::primary);
    static_cast<void>(rig.page->test_print_pressed());
    rig.ui.run_until_idle();

    // Asked for twice with nullptr, as a second pagination does. Returning the same sheet again
    // would hand out one that is already full.
    const auto first = rig.page->test_print_page(nullptr);
    rig.page->fill_test_sheet(*first);
    const auto second = rig.page->test_print_page(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, rig.test_prints.sheets.back());
    EXPECT_EQ(rig.test_prints.sheets.back()->name(), "Avery J8165");
    rig.page->fill_test_sheet(*second);
    // Eight cells on the second sheet show that it started empty and did not share the first one's
    // cells.
    EXPECT_EQ(rig.test_prints.sheets.back()->placed.size(), 8u);
    EXPECT_EQ(rig.page->test_print_page(second.get()), nullptr);
    rig.page->becomes_inactive();
}

// A pipeline is not reused after its page was left. Each one is registered once and unregistered
// once, so the print manager does not keep a driver for a page that is not active.
TEST_F(AppSettingsPageTestPrint, EachActivationRegistersANewDriverAndDeactivationUnregistersIt)
{
    rig.page->becomes_active();
    rig.page->becomes_inactive();
    rig.page->becomes_active();
    ASSERT_EQ(rig.test_prints.pipelines.size(), 2u);
    EXPECT_EQ(rig.test_prints.pipelines[0]->registrations, 1);
    EXPECT_EQ(rig.test_prints.pipelines[0]->unregistrations, 1);
    EXPECT_EQ(rig.test_prints.pipelines[1]->registrations, 1);
    EXPECT_EQ(rig.test_prints.pipelines[1]->unregistrations, 0);
    EXPECT_EQ(rig.test_prints.pipelines[1]->host, rig.page.get());
    // The new driver must be tied to the same page and to the window's print manager, just as the
    // first was.
    EXPECT_EQ(rig.test_prints.pipelines[1]->manager, &rig.window_printing);
    rig.page->becomes_inactive();
    EXPECT_EQ(rig.test_prints.pipelines[1]->unregistrations, 1);
}

TEST_F(AppSettingsPageTestPrint, TheSheetIsMadeForTheChosenTypeOnlyAndAnUnknownTypePrintsNothing)
{
    rig.page->becomes_active();
    // A label type that is in the settings but has no sheet to print on, so it can be chosen like
    // the others.
    auto odd = std::make_shared<DataModels::label_settings>();
    odd->set_label_type("Avery L9999");
    rig.app_settings->labels_settings.add(odd);
    rig.choose("Avery L9999");
    const auto done = rig.page->test_print_pressed();
    EXPECT_TRUE(done.ready());
    // The press ends before the confirmation: the user is not asked to load pages for a job that
    // cannot be made.
    EXPECT_TRUE(rig.dialogs.shown().empty());
    EXPECT_TRUE(pipeline().shown.empty());
}

}  // namespace
}  // namespace Skorvan
