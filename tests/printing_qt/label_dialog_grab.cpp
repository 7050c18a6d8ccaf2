// Shows the label print dialog under a virtual display, as a user would see it with a valid and
// with a refused skip count, and renders a filled wiring label sheet, saving each as a PNG:
//
//     xvfb-run -s "-screen 0 1280x800x24" printing_label_grab out_dir
//
// It writes label_dialog.png, label_dialog_refused.png, wiring_sheet.png and the label page
// designer's page_properties.png (with a refused top margin), page_properties_custom.png (a
// custom size, landscape) and purpose_chooser.png.

#include "model/application_settings_utils.h"
#include "model/wiring_connection.h"
#include "platform/qt/qt_print_element.h"
#include "printing/avery_page_l7654.h"
#include "printing/qt/qt_label_page_design_options_dialog_view.h"
#include "printing/qt/qt_label_page_properties_dialog_view.h"
#include "printing/qt/qt_label_view_factory.h"
#include "printing/qt/qt_print_label_content_dialog_view.h"
#include "printing/wiring_connection_al_l7654.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <string>

using namespace Skorvan;

namespace {

// Builds each dialog or sheet from sample data, drives it into the state wanted and saves its
// picture through one grabbing helper. Each dialog is a logic object with a Qt view tied to it;
// the logic is declared first, so it outlives the view that refers to it. The wiring sheet has no
// dialog and is grabbed straight from its page widget. A picture that can't be written is only
// reported on stderr, and the run goes on and still returns 0.
void save(QWidget& widget, const QString& file)
{
    // Pending layout and paint events run first, so the picture shows the latest texts and sizes.
    QApplication::processEvents();
    if (!widget.grab().save(file)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    }
}

void grab_sheet(const QString& out_dir)
{
    auto settings = DataModels::application_settings_utils::default_settings();
    qt_label_view_factory views;
    avery_page_l7654 sheet(*settings, views);
    sheet.set_size(794, 1123);
    sheet.find_body_grid()->set_size(794, 1123);
    for (int i = 0; i < 12; ++i) {
        DataModels::wiring_connection connection;
        // Four labels share a position name, so i = 7 gives 7 / 4 + 1 = Front 2. With twelve
        // labels i / 16 stays 0, and the cues run from 0 to 11.
        connection.set_position_name("Front " + std::to_string(i / 4 + 1));
        connection.set_firing_address(static_cast<std::uint16_t>(i / 16));
        connection.set_cue_terminal(i % 16);
        connection.set_angle(90);
        connection.set_material_part_number(std::string("CK-") + std::to_string(100 + i));
        connection.set_material_label_description(std::string("Red peony"));
        connection.set_material_type(std::string("Cake"));
        connection.set_material_calibre(30);
        connection.set_material_shots(25);
        auto content = std::make_unique<wiring_connection_al_l7654>(views);
        content->set_data(connection);
        auto cell = sheet.create_label();
        // The data is set before this line, because content is null once it has been moved into
        // the cell.
        cell->set_body(std::move(content));
        sheet.add_label(cell);
    }
    QWidget* page = widget_of(sheet);
    page->setAutoFillBackground(true);
    save(*page, out_dir + "/wiring_sheet.png");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current directory.
    const QString out_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    print_label_content_dialog logic;
    logic.set_title("Print wiring labels.");
    logic.set_label_type_name("Avery L7654");
    logic.set_labels_per_sheet(40);
    logic.set_label_quantity(45);
    qt_print_label_content_dialog_view view(logic, nullptr);
    view.show();
    // The box is found by its object name, and findChild gives null for an unknown one, so the
    // name has to match the view's.
    auto* skip = view.findChild<QLineEdit*>("skip_text_box");
    skip->setText("3");
    save(view, out_dir + "/label_dialog.png");
    // 40 is a whole sheet of labels, so the count is refused; 39 is the largest that passes.
    skip->setText("40");
    save(view, out_dir + "/label_dialog_refused.png");
    view.hide();

    grab_sheet(out_dir);

    DataModels::label_page_design design;
    design.purpose = DataModels::LABEL_PAGE_PURPOSE_POSITION;
    design.page_width = 210;
    design.page_height = 297;
    design.page_size_name = "A4";
    design.label_name = "Position labels";
    design.columns = 2;
    design.rows = 4;
    design.label_width = 99;
    design.label_height = 67;
    design.column_spacing = 2;
    design.top_margin = 13;
    design.left_margin = 4.5;
    label_page_properties_content_dialog properties(design);
    qt_label_page_properties_dialog_view properties_view(properties, nullptr);
    properties_view.show();
    properties.set_text(label_page_field::top_margin, "ten");
    // Accepting makes the dialog check its boxes. The top margin isn't a number, so the dialog
    // stays open with that box marked, ready to be grabbed.
    properties_view.accept();
    save(properties_view, out_dir + "/page_properties.png");
    properties.set_text(label_page_field::top_margin, "13");
    // The index just past the last listed size selects the custom size.
    properties.select_page_size(label_page_properties_content_dialog::page_sizes.size());
    properties.check_landscape();
    save(properties_view, out_dir + "/page_properties_custom.png");
    properties_view.hide();

    label_page_design_options_content_dialog chooser;
    qt_label_page_design_options_dialog_view chooser_view(chooser, nullptr);
    chooser_view.show();
    save(chooser_view, out_dir + "/purpose_chooser.png");
    return 0;
}
