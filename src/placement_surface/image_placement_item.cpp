/*
 * Places a picture in two stages, because its proportions must be known before it is drawn.
 * activate stores the request and starts a read, picture_read takes the result and only then calls
 * the base activate, and redraw fits the picture into the box at the current scale. load_serial_
 * ties each read to the activation that started it.
 */
#include "placement_surface/image_placement_item.h"

#include "placement_surface/site_plan_layout.h"

#include <limits>

namespace Skorvan::PlacementSurface {

image_placement_item::image_placement_item(placement_surface& surface) : placement_item(surface)
{
    set_left_move_limits(0.0, std::numeric_limits<double>::max());
    set_top_move_limits(0.0, std::numeric_limits<double>::max());
    image_canvas_->add_child(image_);
    setup_ui_element(image_canvas_);
}

void image_placement_item::activate(double left, double top, double width, double height, std::string tooltip_text,
                                    double z_order, bool interaction, std::optional<std::filesystem::path> image_file,
                                    picture_reader& reader, activated done)
{
    requested_ = {left, top, width, height, std::move(tooltip_text), z_order, interaction};
    image_file_ = std::move(image_file);
    const std::uint64_t serial = ++load_serial_;
    // Without a file there is nothing to wait for, so done gets -1 before activate returns.
    if (!image_file_) {
        picture_read(std::nullopt, done);
        return;
    }
    // The read holds the item weakly and does not keep it alive, which requires the item to be
    // owned by a shared_ptr. If two activations get serials 1 and 2, the read for 1 finds 2 in the
    // item and returns without calling its done.
    std::weak_ptr<placement_item> self = weak_from_this();
    reader.read_properties(*image_file_, [self, serial, done](std::optional<picture_properties> properties) {
        auto item = std::static_pointer_cast<image_placement_item>(self.lock());
        if (!item || item->load_serial_ != serial) {
            return;  // activated again, deactivated or gone meanwhile
        }
        item->picture_read(properties, done);
    });
}

void image_placement_item::picture_read(const std::optional<picture_properties>& properties, const activated& done)
{
    // A zero or negative size counts as unreadable, which also keeps zero out of the division
    // below. The base activate is then not reached.
    if (!properties || properties->pixel_width <= 0 || properties->pixel_height <= 0) {
        if (done) {
            done(-1);
        }
        return;
    }
    aspect_ratio_ = static_cast<double>(properties->pixel_width) / static_cast<double>(properties->pixel_height);
    image_->set_source(image_file_->string());
    placement_item::activate(requested_.left, requested_.top, requested_.width, requested_.height,
                             requested_.tooltip_text, requested_.z_order, requested_.interaction);
    if (done) {
        done(0);
    }
}

void image_placement_item::deactivate()
{
    // Makes a pending read's serial stale, so that it cannot activate the item again later.
    ++load_serial_;
    placement_item::deactivate();
}

void image_placement_item::redraw(double px_left, double px_top, double px_width, double px_height, double left,
                                  double top, double width, double height, double units_per_x, double units_per_y)
{
    placement_item::redraw(px_left, px_top, px_width, px_height, left, top, width, height, units_per_x, units_per_y);
    image_canvas_->set_clip(rect{0.0, 0.0, px_width, px_height});
    const rect inner = inner_bounds(*this, left, top, units_per_x, units_per_y);
    image_->set_position(inner.left, inner.top);
    image_->set_size(inner.width, inner.height);
}

}  // namespace Skorvan::PlacementSurface
