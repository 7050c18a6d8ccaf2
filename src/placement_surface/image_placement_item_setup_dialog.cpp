/*
 * Runs the picture dialog: it fills the box fields, reads the proportions of the file it was
 * opened with, and checks the entries before they are accepted. aspect_ratio links the steps,
 * since the first read and each successful pick set it and the two aspect buttons calculate with
 * it. Until a read has succeeded it is 1.0.
 */
#include "placement_surface/image_placement_item_setup_dialog.h"

#include "placement_surface/picture_pick.h"

namespace Skorvan {

image_placement_item_setup_dialog::image_placement_item_setup_dialog(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    std::optional<std::filesystem::path> image_file, picture_reader& pictures, file_picker_service& picker)
    : left(left), top(top), width(width), height(height), tooltip_text(std::move(tooltip_text)), z_order(z_order),
      interaction(interaction), image_file(std::move(image_file)), pictures_(pictures), picker_(picker),
      preview_file_(this->image_file)
{
    add_box_fields(left, top, width, height);
    clear_errors();
    // The parameter of the same name has been moved from by now, so this-> is needed to reach the
    // member that holds the file.
    if (this->image_file) {
        std::weak_ptr<int> still_open = alive();
        pictures_.read_properties(*this->image_file, [this, still_open](std::optional<picture_properties> p) {
            // The read can end after the dialog is gone, so this must not be touched until
            // still_open has been tested.
            if (still_open.expired()) {
                return;
            }
            if (p && p->pixel_width > 0 && p->pixel_height > 0) {
                aspect_ratio = static_cast<double>(p->pixel_width) / static_cast<double>(p->pixel_height);
            } else {
                aspect_ratio = 1.0;
                show_error("image_err_image");
            }
            notify();
        });
    }
}

void image_placement_item_setup_dialog::pick_image_pressed()
{
    // The file, the preview and the ratio change together, and only after the picked picture was
    // read. pick_picture passes on sizes above zero only, so the division is defined.
    pick_picture(
        picker_, pictures_, alive(),
        [this](const std::filesystem::path& file, picture_properties p) {
            aspect_ratio = static_cast<double>(p.pixel_width) / static_cast<double>(p.pixel_height);
            image_file = file;
            preview_file_ = file;
            clear_errors();
        },
        [this] { show_error("image_err_image"); });
}

void image_placement_item_setup_dialog::set_height_to_aspect_pressed()
{
    clear_errors();
    if (const auto w = read_number("width", is_not_positive)) {
        // A picture of 1600 by 800 pixels has the ratio 2, so a width of 10 gives a height of 5.
        // If the width cannot be read, the height field stays as it is.
        write_number("height", *w / aspect_ratio);
        notify();
    }
}

void image_placement_item_setup_dialog::set_width_to_aspect_pressed()
{
    clear_errors();
    if (const auto h = read_number("height", is_not_positive)) {
        write_number("width", *h * aspect_ratio);
        notify();
    }
}

bool image_placement_item_setup_dialog::check_fields()
{
    if (!read_box_fields(left, top, width, height)) {
        return false;
    }
    if (!image_file) {
        show_error("image_err_image");
        return false;
    }
    return true;
}

}  // namespace Skorvan
