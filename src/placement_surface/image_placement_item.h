#pragma once

// A picture on the site plan, kept in proportion inside its box; the background picture of the
// site plan is one in the background layer. The picture is read before the item is drawn: the
// item keeps its box, tooltip, z order and interaction from the moment it is activated (so saving
// stores them even when the picture cannot be read), and becomes active and drawn once the
// picture's size is known. A read that ends after the item was activated again, deactivated or
// destroyed is dropped.

#include "placement_surface/placement_item.h"
#include "platform/picture_reader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Skorvan::PlacementSurface {

class image_placement_item final : public placement_item {
public:
    static constexpr placement_item_type kind_type = placement_item_type_image;
    // Reports 0 once the item is active, -1 when the picture could not be read.
    using activated = std::function<void(int)>;

    explicit image_placement_item(placement_surface& surface);

    void activate(double left, double top, double width, double height, std::string tooltip_text, double z_order,
                  bool interaction, std::optional<std::filesystem::path> image_file, picture_reader& reader,
                  activated done = {});
    void deactivate() override;
    void redraw(double px_left, double px_top, double px_width, double px_height, double left, double top, double width,
                double height, double units_per_x, double units_per_y) override;

    const std::optional<std::filesystem::path>& get_image_file() const { return image_file_; }
    double get_aspect_ratio() const { return aspect_ratio_; }

    // The values given to the last activate, which the item keeps while its picture is read or
    // when it could not be read.
    struct requested_values {
        double left = 0.0;
        double top = 0.0;
        double width = 0.0;
        double height = 0.0;
        std::string tooltip_text;
        double z_order = 0.0;
        bool interaction = true;
    };
    const requested_values& requested() const { return requested_; }
    const picture_shape& image() const { return *image_; }

private:
    placement_item_type item_kind() const override { return kind_type; }
    void picture_read(const std::optional<picture_properties>& properties, const activated& done);

    std::shared_ptr<visual_canvas> image_canvas_ = std::make_shared<visual_canvas>();
    std::shared_ptr<picture_shape> image_ = std::make_shared<picture_shape>();
    std::optional<std::filesystem::path> image_file_;
    double aspect_ratio_ = 1.0;
    requested_values requested_;
    std::uint64_t load_serial_ = 0;
};

}  // namespace Skorvan::PlacementSurface
