// The script's positions: making, adopting, copying and removing them, each with its marker on
// the site plan.

#include "design/script_page.h"

#include "placement_surface/visual_basics.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Skorvan {

using DataModels::position;
using PlacementSurface::position_placement_item;

namespace {

// The marker of a position made by the editor is this fraction of the plan's visible size.
constexpr double new_position_marker_fraction = 1.0 / 20.0;

}  // namespace

DataModels::colour script_page::new_position_colour()
{
    return DataModels::colour(PlacementSurface::named_colours::dark_orange);
}

// Taken from the plan's own width, so a plan 800 wide gives a marker 40 wide. The height comes
// from the plan's height in the same way, which gives the marker the plan's proportions.
double script_page::new_position_marker_width() const
{
    return site_plan_placement_surface_->width_get() * new_position_marker_fraction;
}

double script_page::new_position_marker_height() const
{
    return site_plan_placement_surface_->height_get() * new_position_marker_fraction;
}

// Every value is set before position_adopt puts the position in the list, so nothing that follows
// the list meets a half-filled position.
std::shared_ptr<position> script_page::position_create(std::string name, std::string wiring_group,
                                                       std::uint32_t safety_mask, double height,
                                                       const DataModels::colour& marker_colour, double marker_width,
                                                       double marker_height, bool show_name)
{
    auto p = std::make_shared<position>();
    p->set_position_name(std::move(name));
    p->set_wiring_group_custom(std::move(wiring_group));
    p->set_safety_group_assignments(safety_mask);
    p->set_height(height);
    position_adopt(p, marker_colour, marker_width, marker_height, show_name);
    return p;
}

// Does not look whether p is already listed: adopting the same position twice would list it twice
// and give it two markers. position_copy avoids this by looking for the name first.
void script_page::position_adopt(const std::shared_ptr<position>& p, const DataModels::colour& marker_colour,
                                 double marker_width, double marker_height, bool show_name)
{
    if (destroyed_ || !p) {
        return;
    }
    positions_list_.add(p);
    // The marker starts at 0, 0 with interaction on.
    site_plan_position_add(0.0, 0.0, marker_width, marker_height, true, p, marker_colour, show_name);
    changes_made_ = true;
}

void script_page::site_plan_position_add(double left, double top, double width, double height, bool interaction,
                                         const std::shared_ptr<position>& p, const DataModels::colour& marker_colour,
                                         bool show_name)
{
    if (destroyed_) {
        return;
    }
    // The marker comes from the surface and goes back to it through return_placement_item in
    // position_remove, so the two calls must stay paired.
    auto marker = site_plan_placement_surface_->get_placement_item<position_placement_item>();
    marker->set_user_visibility(PlacementSurface::visibility::visible);
    marker->visibility_change();
    marker->activate(left, top, width, height, interaction, p, marker_colour, show_name);
    site_plan_placement_items_.push_back(std::move(marker));
}

// Matches by identity, not by name: two positions with equal names are still told apart. Null when
// the position has no marker on the plan.
std::shared_ptr<position_placement_item> script_page::position_placement_item_find(const std::shared_ptr<position>& p) const
{
    for (const auto& item : site_plan_placement_items_) {
        // The list holds placement items of a general type, and the static cast below is valid
        // only after this check of the kind.
        if (item && PlacementSurface::placement_item_utils::get_type(*item) == PlacementSurface::placement_item_type_position) {
            auto marker = std::static_pointer_cast<position_placement_item>(item);
            if (marker->position_get() == p) {
                return marker;
            }
        }
    }
    return nullptr;
}

// A sequence that keeps a position it no longer finds in the script could not be saved or wired,
// so a position in use stays.
std::optional<std::string> script_page::position_remove(const std::shared_ptr<position>& p)
{
    // None means there is nothing to tell the user, whether the position was removed or there was
    // nothing to do. A text is the reason for refusing.
    if (destroyed_ || !p) {
        return std::nullopt;
    }
    // All sequences are checked before anything changes, so a refusal leaves the lists and the
    // plan as they were. The first sequence found is the one named, as in "Used by sequence 3".
    for (const auto& s : sequences_list_) {
        if (s->positions().contains(p)) {
            return "Used by sequence " + std::to_string(s->sequence_number());
        }
    }
    {
        // The inner block ends the deferral right after the removal, before the other list and the
        // marker are dealt with.
        const refresh_deferral quiet = positions_list_view_.defer_refresh();
        positions_list_.remove(p);
    }
    // The position may stand in this list more than once, so removal repeats until nothing more is
    // found.
    while (sequence_positions_list_.remove(p)) {
    }
    if (auto marker = position_placement_item_find(p)) {
        // Leaves the page's list first, so the list never holds a marker that was given back. The
        // local pointer keeps the marker alive for the two calls that follow.
        site_plan_placement_items_.erase(
            std::find(site_plan_placement_items_.begin(), site_plan_placement_items_.end(), marker));
        marker->deactivate();
        site_plan_placement_surface_->return_placement_item(marker);
    }
    changes_made_ = true;
    return std::nullopt;
}

std::shared_ptr<position> script_page::position_copy(const std::shared_ptr<position>& source,
                                                     position_group_list_view source_groups,
                                                     const DataModels::colour& marker_colour, double marker_width,
                                                     double marker_height, bool show_name)
{
    // The null check must come before the refusal check, which dereferences the source.
    if (destroyed_ || !source || position_copy_refused(*source, positions_list_.items())) {
        return nullptr;
    }
    // A position of the same name is returned as it stands; the source's height, wiring group and
    // safety groups are not carried over to it.
    if (auto existing = position::find_position(positions_list_.items(), source->position_name())) {
        return existing;
    }
    // The mask's bits refer to the source's list of safety groups, so they are translated to this
    // script's list; copied unchanged they could point at other groups here.
    const std::uint32_t mask = position_safety_mask_translate(source->safety_group_assignments(), source_groups,
                                                              position_script_safety_groups_.items());
    return position_create(source->position_name(), source->wiring_group_custom(), mask, source->height(),
                           marker_colour, marker_width, marker_height, show_name);
}

}  // namespace Skorvan
