/*
 * Fills number boxes with the site's size and grid spacing and takes accepted values back into the
 * public members. The boxes are read only when check_fields runs, whereas the picture buttons
 * change image_file at once and notify. A picture that fails to read shows an error and leaves the
 * earlier image_file in place.
 */
#include "placement_surface/site_plan_setup_dialog.h"

#include "placement_surface/picture_pick.h"

namespace Skorvan {

site_plan_setup_dialog::site_plan_setup_dialog(double width, double length, double width_ticks, double length_ticks,
                                               std::optional<std::filesystem::path> image_file,
                                               picture_reader& pictures, file_picker_service& picker)
    : width(width), length(length), width_ticks(width_ticks), length_ticks(length_ticks),
      image_file(std::move(image_file)), pictures_(pictures), picker_(picker)
{
    add_number_box("width", width);
    add_number_box("length", length);
    add_number_box("width_ticks", width_ticks);
    add_number_box("length_ticks", length_ticks);
    clear_errors();
}

void site_plan_setup_dialog::pick_image_pressed()
{
    // Both callbacks capture this, so alive() goes with them; only the path is kept, not the
    // picture's properties.
    pick_picture(
        picker_, pictures_, alive(),
        [this](const std::filesystem::path& file, picture_properties) {
            image_file = file;
            notify();
        },
        [this] { show_error("image_err_image"); });
}

void site_plan_setup_dialog::remove_image_pressed()
{
    image_file.reset();
    notify();
}

bool site_plan_setup_dialog::check_fields()
{
    const auto w = read_number("width", is_not_positive);
    if (!w) {
        return false;
    }
    width = *w;
    const auto l = read_number("length", is_not_positive);
    if (!l) {
        return false;
    }
    length = *l;
    // The limit is the width member stored just above, so the size must be read before the
    // spacing: with width 50, a spacing of 50 is refused and 49.5 passes.
    const auto wt = read_number("width_ticks", [this](double v) { return v <= 0.0 || v >= width; });
    if (!wt) {
        return false;
    }
    width_ticks = *wt;
    const auto lt = read_number("length_ticks", [this](double v) { return v <= 0.0 || v >= length; });
    if (!lt) {
        return false;
    }
    length_ticks = *lt;
    return true;
}

}  // namespace Skorvan
