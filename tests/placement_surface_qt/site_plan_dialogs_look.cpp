// Shows each site-plan dialog with sample values (one with a refused Confirm) and saves a picture
// of each into the folder given, for looking at them under a virtual display:
//     site_plan_dialogs_look /tmp/dialogs
// The picture dialog previews the PNG given as a second argument, when one is.

#include "placement_surface/qt/qt_site_plan_dialog_views.h"
#include "platform/qt/qt_picture_reader.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_picture_reader.h"

#include <QApplication>
#include <QPixmap>

#include <filesystem>
#include <iostream>
#include <string>

using namespace Skorvan;

namespace {

// Leaves the view hidden again, so one dialog at a time is on the display. The size printed is
// that of the grabbed widget, after it was fitted to its contents.
void save(QWidget& view, const std::filesystem::path& folder, const char* name)
{
    view.show();
    view.adjustSize();
    // Pending layout and paint events are handled before the grab, so that the picture shows the
    // dialog at its adjusted size.
    QApplication::processEvents();
    const auto file = folder / (std::string(name) + ".png");
    view.grab().save(QString::fromStdString(file.string()));
    std::cout << file.string() << ' ' << view.width() << 'x' << view.height() << '\n';
    view.hide();
}

}  // namespace

int main(int argc, char** argv)
{
    // QApplication takes the options it knows, such as -platform, out of argc and argv. The
    // arguments are therefore counted afterwards, and what is left is the folder and the optional
    // picture.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: site_plan_dialogs_look <folder> [picture.png]\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    // A folder that already exists is no error, so the tool can be run repeatedly into the same
    // place; pictures of the same name are replaced.
    std::filesystem::create_directories(folder);
    std::optional<std::filesystem::path> picture;
    if (argc > 2) {
        picture = std::filesystem::path(argv[2]);
    }
    testing::scripted_picture_reader pictures;
    testing::scripted_file_picker_service picker;
    if (picture) {
        // The scripted reader is told the file's real pixel size. A file whose properties cannot
        // be read is not added, yet its path is still handed to the dialogs below.
        if (const auto size = read_picture_file_properties(*picture)) {
            pictures.add(*picture, size->pixel_width, size->pixel_height);
        }
    }
    const DataModels::colour red{255, 0, 0, 255};
    const DataModels::colour sky{135, 206, 235, 200};

    text_placement_item_setup_dialog text(5, 5, 30, 4, "", 0, true, "DejaVu Sans", 2, red, 700, 2, 1, 0, 3,
                                          "Launch area [[TITLE]]",
                                          {{"Title", "The show's title", "[[TITLE]]"}, {"Date", "The show's date", "[[DATE]]"}},
                                          installed_font_families());
    qt_text_placement_item_setup_dialog_view text_view(text, nullptr);
    save(text_view, folder, "text");

    line_placement_item_setup_dialog line(10, 10, 40, 10, "", 0, true, red, 5, 0.5);
    qt_line_placement_item_setup_dialog_view line_view(line, nullptr);
    save(line_view, folder, "line");

    rectangle_placement_item_setup_dialog rectangle(10, 10, 4, 3, "", 0, true, 3.5, 0, 0.5, 0.5, 0, red, sky);
    qt_bordered_shape_setup_dialog_view rectangle_view(rectangle, nullptr);
    // Pressed on the logic once the view exists and before it is saved, so that the picture shows
    // the refused state.
    rectangle.button_pressed(logic_dialog_result::primary);  // 3.5 > 3: the thickness is marked
    save(rectangle_view, folder, "rectangle");

    // The thickness of 0.2 is well below both sides, 8 and 6, and no button is pressed, so this
    // one shows the bordered-shape view in its ordinary state beside the refused rectangle.
    ellipse_placement_item_setup_dialog ellipse(20, 20, 8, 6, "", 0, true, 0.2, red, sky);
    qt_bordered_shape_setup_dialog_view ellipse_view(ellipse, nullptr);
    save(ellipse_view, folder, "ellipse");

    image_placement_item_setup_dialog image(0, 0, 40, 20, "", 0, true, picture, pictures, picker);
    qt_image_placement_item_setup_dialog_view image_view(image, nullptr);
    // Requests to the scripted reader are answered after the view is built and before the grab, so
    // that the preview can be filled in time.
    pictures.answer_all();
    save(image_view, folder, "image");

    position_placement_item_setup_dialog position(30, 30, 2, 3, "", 0, true, "P1", red, true);
    qt_position_placement_item_setup_dialog_view position_view(position, nullptr);
    save(position_view, folder, "position");

    site_plan_setup_dialog setup(100, 60, 10, 10, picture, pictures, picker);
    qt_site_plan_setup_dialog_view setup_view(setup, nullptr);
    save(setup_view, folder, "site_plan_setup");
    return 0;
}
