// The label sheets, cells and the label print dialog as widgets: their named elements, cells at
// the positions the sheet worked out, and the dialog's box, mark and buttons tied to its logic.

#include "model/application_settings_utils.h"
#include "platform/qt/qt_print_element.h"
#include "platform_qt/qt_test_application.h"
#include "printing/avery_page_j8165.h"
#include "printing/avery_page_l7654.h"
#include "printing/position_al_j8165.h"
#include "printing/qt/qt_label_view_factory.h"
#include "printing/qt/qt_label_page_design_options_dialog_view.h"
#include "printing/qt/qt_label_page_properties_dialog_view.h"
#include "printing/qt/qt_print_label_content_dialog_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>

namespace Skorvan {
namespace {

// Checks label sheets and dialogs as widgets, without printing anything. Sheets are reached
// through widget_of and their parts by object name, so renaming a widget breaks these tests. The
// dialog tests look both ways: what the logic holds must show in the view, and typing or clicking
// in the view must reach the logic and end in a dialog result. The struct makes sure the Qt
// application exists before a fixture or test creates a widget.
struct with_application {
    with_application() { testing::qt_test_application(); }
};

class label_views_test : public ::testing::Test, private with_application {
protected:
    std::shared_ptr<DataModels::application_settings> settings = DataModels::application_settings_utils::default_settings();
    qt_label_view_factory views;
};

TEST_F(label_views_test, a_sheet_places_its_cells_and_contents_as_named_widgets)
{
    // Moves the rows closer together by 10 mm, which is 10 / 25.4 * 96 = 37.8 DIPs. It is set
    // before the sheet is built from these settings, and it shows in the position of the fifth
    // cell below.
    settings->find_label_settings("Avery L7654")->set_row_adj_mm(-10);
    avery_page_l7654 sheet(*settings, views);
    QWidget* root = widget_of(sheet);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), "avery_page_l7654");
    sheet.find_body_grid()->set_size(700, 1000);
    // A row holds four cells, so six labels reach the second row: cells 4 and 5 stand there.
    for (int i = 0; i < 6; ++i) {
        auto cell = sheet.create_label();
        auto content = std::make_unique<position_al_j8165>(views);
        DataModels::position where;
        where.set_position_name("Front " + std::to_string(i));
        content->set_data(where, "Gala");
        cell->set_body(std::move(content));
        ASSERT_TRUE(sheet.add_label(cell));
    }

    QWidget* page_body = root->findChild<QWidget*>("page_body");
    ASSERT_NE(page_body, nullptr);
    // The body starts at the sheet's margins and takes what is left of the 700 by 1000 grid, which
    // is 657 by 915.
    EXPECT_EQ(page_body->geometry(), QRect(43, 85, 700 - 43, 1000 - 85));
    // findChildren lists siblings in the order they were added, so cells[i] is the cell of label
    // i.
    const auto cells = page_body->findChildren<QWidget*>("avery_label_l7654", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cells.size(), 6);
    // The cells are 168 wide and start 179 apart, which leaves a gap of 11 between columns.
    EXPECT_EQ(cells[1]->pos(), QPoint(179, 0));
    // 94.3 - 37.795...: the second row starts 56.5 DIPs down.
    EXPECT_EQ(cells[4]->pos(), QPoint(0, 57));
    EXPECT_EQ(cells[0]->size(), QSize(168, 94));
    QWidget* content = cells[0]->findChild<QWidget*>("label_content");
    ASSERT_NE(content, nullptr);
    // The content is inset by 4 on each side: 168 - 8 = 160 wide and 94 - 8 = 86 high.
    EXPECT_EQ(content->geometry(), QRect(4, 4, 160, 86));
    auto* name = cells[5]->findChild<QLabel*>("position_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Front 5");
    EXPECT_GE(name->font().pixelSize(), 6);
    // The name may take up to half the content height, counting a line as 1.3 times the font size.
    // Half of 86 is 43, so the font can be at most 33 pixels.
    EXPECT_LE(name->font().pixelSize() * 1.3, content->height() / 2.0);

    // Unloading empties the cells at once, while the sheet's root widget lives on.
    sheet.unloaded();
    EXPECT_EQ(root->findChildren<QWidget*>("label_content").size(), 0);
}

TEST_F(label_views_test, the_label_print_dialog_shows_its_logic_and_passes_typing_on)
{
    print_label_content_dialog logic;
    logic.set_title("Print wiring labels.");
    logic.set_label_type_name("Avery L7654");
    logic.set_labels_per_sheet(40);
    // 45 labels at 40 a sheet need two sheets, the number the description has to show.
    logic.set_label_quantity(45);
    qt_print_label_content_dialog_view view(logic, nullptr);

    EXPECT_EQ(view.windowTitle(), "Print wiring labels.");
    auto* description = view.findChild<QLabel*>("Description");
    auto* skip = view.findChild<QLineEdit*>("skip_text_box");
    auto* mark = view.findChild<QLabel*>("skip_err_image");
    auto* print = view.findChild<QPushButton*>("primary_button");
    auto* cancel = view.findChild<QPushButton*>("secondary_button");
    // One check covers all five pointers, because the lines below dereference them.
    ASSERT_TRUE(description && skip && mark && print && cancel);
    EXPECT_EQ(description->text(), "Load printer with 2 x Avery L7654 sheets.");
    EXPECT_TRUE(print->isEnabled());
    // The dialog isn't shown in this test, so isVisible() would be false for everything in it.
    // isHidden() tells whether the mark itself was hidden.
    EXPECT_TRUE(mark->isHidden());

    skip->setText("40");
    EXPECT_EQ(logic.skip_text(), "40");
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(mark->isHidden());
    // A refused count doesn't reach the description. Had 40 been used, 40 + 45 = 85 cells would
    // have needed three sheets.
    EXPECT_EQ(description->text(), "Load printer with 2 x Avery L7654 sheets.");
    EXPECT_EQ(skip->text(), "40");

    // 39 is the largest count accepted, as it leaves one cell of the first sheet to print on.
    skip->setText("39");
    EXPECT_TRUE(print->isEnabled());
    // click() does nothing on a disabled button, so this works only because the valid count
    // enabled it again.
    print->click();
    // The dialog's result code is the logic's result cast to int, so the two enums must not be
    // mixed up with QDialog's own codes.
    EXPECT_EQ(view.result(), static_cast<int>(logic_dialog_result::primary));
    EXPECT_EQ(logic.get_skip_quantity(), 39);
}

TEST_F(label_views_test, the_page_properties_dialog_shows_its_logic_and_stays_open_on_a_bad_box)
{
    DataModels::label_page_design design;
    design.purpose = DataModels::LABEL_PAGE_PURPOSE_FIRING_UNIT;
    design.page_orientation = DataModels::LABEL_PAGE_ORIENTATION_LANDSCAPE;
    design.page_width = 297;
    design.page_height = 210;
    design.page_size_name = "A4";
    design.label_name = "Units";
    // Two columns by two rows give the 4 labels per page that the view shows.
    design.columns = design.rows = 2;
    design.label_width = design.label_height = 50;
    label_page_properties_content_dialog logic(design);
    qt_label_page_properties_dialog_view view(logic, nullptr);

    auto* combo = view.findChild<QComboBox*>("page_size_combo");
    auto* portrait = view.findChild<QRadioButton*>("page_orientation_portrait_radio_button");
    auto* width = view.findChild<QLineEdit*>("page_width_text_box");
    auto* top = view.findChild<QLineEdit*>("page_margin_top_text_box");
    auto* top_mark = view.findChild<QLabel*>("page_margin_top_err_image");
    auto* panel = view.findChild<QWidget*>("custom_page_size_panel");
    ASSERT_TRUE(combo && portrait && width && top && top_mark && panel);
    EXPECT_EQ(view.findChild<QLabel*>("purpose_text_box")->text(), "Firing unit");
    EXPECT_EQ(view.findChild<QLabel*>("labels_per_page_text_block")->text(), "4");
    EXPECT_EQ(combo->currentText(), "A4");
    EXPECT_TRUE(panel->isHidden());

    // The design is landscape, so the long side of the chosen size, 420, becomes the width.
    // Choosing portrait swaps the sides, and the width drops to 297.
    combo->setCurrentIndex(1);
    EXPECT_EQ(width->text(), "420");
    portrait->click();
    EXPECT_EQ(width->text(), "297");
    // This entry is for a custom size; the panel with its boxes stays hidden while a listed size
    // such as A4 is chosen.
    combo->setCurrentIndex(5);
    EXPECT_FALSE(panel->isHidden());

    top->setText("junk");
    // setText() emits textChanged but not textEdited, which Qt keeps for typing by the user, so
    // the test emits it by hand.
    top->textEdited("junk");
    view.accept();
    // A refused accept() leaves the result at its starting value of 0 and marks the bad box.
    EXPECT_EQ(view.result(), 0);
    EXPECT_FALSE(top_mark->isHidden());
    top->setText("5");
    top->textEdited("5");
    view.findChild<QPushButton*>("primary_button")->click();
    EXPECT_EQ(view.result(), static_cast<int>(logic_dialog_result::primary));
    EXPECT_TRUE(top_mark->isHidden());
    EXPECT_EQ(logic.page_design().top_margin, 5.0);
}

TEST_F(label_views_test, the_purpose_chooser_shows_one_button_per_purpose_and_a_click_chooses_and_closes)
{
    struct row {
        const char* button;
        const char* caption;
        DataModels::label_page_purpose chosen;
    };
    const row rows[] = {
        {"firing_unit_button", "Firing unit", DataModels::LABEL_PAGE_PURPOSE_FIRING_UNIT},
        {"material_position_button", "Material position", DataModels::LABEL_PAGE_PURPOSE_MATERIAL_POSITION},
        {"position_button", "Position", DataModels::LABEL_PAGE_PURPOSE_POSITION},
        {"cue_wiring_button", "Cue wiring", DataModels::LABEL_PAGE_PURPOSE_CUE_WIRING},
        {"secondary_button", "Cancel", DataModels::LABEL_PAGE_PURPOSE_NONE},
    };
    QWidget window;
    qt_logic_dialog_service dialogs(&window);
    // The service picks the view by the type of the logic object, so the pair is registered before
    // the first show().
    dialogs.register_view<label_page_design_options_content_dialog, qt_label_page_design_options_dialog_view>();
    for (const row& r : rows) {
        SCOPED_TRACE(r.button);
        // Each row gets a new chooser, so the choice made in the row before can't satisfy this
        // one.
        label_page_design_options_content_dialog chooser;
        // It stays empty until the callback runs, which tells a callback that never came from any
        // real result.
        std::optional<logic_dialog_result> closed;
        dialogs.show(chooser, [&](logic_dialog_result result) { closed = result; });
        QDialog* view = dialogs.open_dialog();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->windowTitle(), "Label page purpose");

        // The buttons stand in the dialog's order, the purposes first.
        QStringList order;
        for (auto* button : view->findChildren<QPushButton*>()) {
            order.append(button->objectName());
        }
        EXPECT_EQ(order, (QStringList{"firing_unit_button", "material_position_button", "position_button",
                                      "cue_wiring_button", "secondary_button"}));

        auto* button = view->findChild<QPushButton*>(r.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), r.caption);
        button->click();
        // Lets whatever the click posted to the event loop run before the result and the closed
        // dialog are checked.
        testing::process_posted_events();
        EXPECT_EQ(chooser.result(), r.chosen);
        ASSERT_TRUE(closed.has_value());
        // A purpose button closes the dialog as dismissed, and the choice itself is read from the
        // chooser. Cancel alone reports secondary and leaves the purpose at none.
        EXPECT_EQ(*closed, r.chosen == DataModels::LABEL_PAGE_PURPOSE_NONE ? logic_dialog_result::secondary
                                                                           : logic_dialog_result::dismissed);
        EXPECT_EQ(dialogs.open_dialog(), nullptr);
    }
}

}  // namespace
}  // namespace Skorvan
