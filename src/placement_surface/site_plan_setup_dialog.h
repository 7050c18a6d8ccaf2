#pragma once

// The size of a script's site plan in metres, the spacing of its grid and its optional
// background picture.

#include "placement_surface/setup_dialog_logic.h"
#include "platform/file_picker_service.h"
#include "platform/picture_reader.h"

#include <filesystem>
#include <optional>

namespace Skorvan {

class site_plan_setup_dialog final : public setup_dialog_logic {
public:
    site_plan_setup_dialog(double width, double length, double width_ticks, double length_ticks,
                           std::optional<std::filesystem::path> image_file, picture_reader& pictures,
                           file_picker_service& picker);

    void pick_image_pressed();
    void remove_image_pressed();
    // The file the preview shows; none shows an empty preview.
    const std::optional<std::filesystem::path>& preview_file() const { return image_file; }
    void preview_failed() { show_error("image_err_image"); }

    double width;
    double length;
    double width_ticks;
    double length_ticks;
    std::optional<std::filesystem::path> image_file;

private:
    bool check_fields() override;

    picture_reader& pictures_;
    file_picker_service& picker_;
};

}  // namespace Skorvan
