#pragma once

// The values of a site-plan picture: its box and its picture file. The picture's proportions
// (pixel width / pixel height) let the user derive the height from the width or the other way.

#include "placement_surface/setup_dialog_logic.h"
#include "platform/file_picker_service.h"
#include "platform/picture_reader.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Skorvan {

class image_placement_item_setup_dialog final : public setup_dialog_logic {
public:
    image_placement_item_setup_dialog(double left, double top, double width, double height, std::string tooltip_text,
                                      double z_order, bool interaction, std::optional<std::filesystem::path> image_file,
                                      picture_reader& pictures, file_picker_service& picker);

    void pick_image_pressed();
    void set_height_to_aspect_pressed();
    void set_width_to_aspect_pressed();
    // The file the preview shows; none keeps the preview as it is.
    const std::optional<std::filesystem::path>& preview_file() const { return preview_file_; }
    // The view could not open or decode the preview's file.
    void preview_failed() { show_error("image_err_image"); }

    double left;
    double top;
    double width;
    double height;
    std::string tooltip_text;
    double z_order;
    bool interaction;
    std::optional<std::filesystem::path> image_file;
    double aspect_ratio = 1.0;

private:
    bool check_fields() override;

    picture_reader& pictures_;
    file_picker_service& picker_;
    std::optional<std::filesystem::path> preview_file_;
};

}  // namespace Skorvan
