#pragma once

// The site plan's saved and clipboard forms of its items, as the script page uses them:
//
//     auto record = placement_item_state_from(*item);                 // saving
//     auto restored = activate_from_record(surface, record, sources); // loading
//     copy_site_plan_selection(surface.get_selected_placement_items(), groups, clipboard);
//     for (const auto& r : clipboard) paste_site_plan_record(surface, r, pointer, pictures);

#include "model/placement_item_state.h"
#include "model/position.h"
#include "placement_surface/clipboard_records.h"
#include "placement_surface/placement_surface.h"
#include "platform/picture_reader.h"
#include "placement_surface/clipboard_list.h"

#include <memory>
#include <span>
#include <string>

namespace Skorvan::PlacementSurface {

// The saved record of a live site-plan item; the common fields only for any other kind.
placement_item_state placement_item_state_from(const placement_item& item);

// What loading needs besides the record: the script's positions, the picture reader and the
// site's size (the background picture covers the site from 0, 0).
struct site_plan_sources {
    std::span<const std::shared_ptr<DataModels::position>> positions;
    picture_reader* pictures = nullptr;
    double site_width = 0.0;
    double site_length = 0.0;
};

enum class record_activation_status {
    activated,         // the item is active (a picture: is being read)
    skipped,           // a kind that loading does not re-create
    unknown_position,  // a marker whose position name matches no position (ignoring case): refused
};

struct record_activation {
    record_activation_status status = record_activation_status::skipped;
    std::shared_ptr<placement_item> item;
};

// Re-creates the item of a stored record on `surface`, shown, as loading does: ellipse,
// graticule, image, line, position, rectangle and text; any other type is skipped. A picture
// record in the background layer is the site's background picture.
record_activation activate_from_record(placement_surface& surface, const placement_item_state& record,
                                       const site_plan_sources& sources);

// The kinds the clipboard holds: ellipses, pictures, lines, markers, rectangles and texts.
bool site_plan_copyable(const placement_item& item);

// Copies the copyable items among `selected` (ellipses, pictures, lines, markers, rectangles,
// texts, in the given order) into the emptied clipboard, relative to their common top left
// corner. A selection with none of them still empties the clipboard.
void copy_site_plan_selection(const placement_item::item_list& selected,
                              const position_safety_group_list& position_safety_groups, clipboard_list& clipboard);

// Re-creates a copied site-plan item at `pointer` plus its relative place. Marker records are
// pasted by copying their position, which the script page does; they and records of other kinds
// give no item here.
std::shared_ptr<placement_item> paste_site_plan_record(placement_surface& surface, const std::any& record,
                                                       point pointer, picture_reader& pictures);

}  // namespace Skorvan::PlacementSurface
