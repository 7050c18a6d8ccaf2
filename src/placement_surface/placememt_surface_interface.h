#pragma once

// What a placement surface tells its host, and the two questions it asks it. Every drawing area
// that owns a surface implements it: the script page for its timeline and its site plan, and the
// printed site plan (which does nothing, answers false to zoom and gives empty kind lists). The
// name is spelled so throughout the system.
//
// Positions are in the surface's units. The item lists handed over are the surface's own list of
// the items being dragged, not a copy: read it during the call, do not keep it. All calls arrive
// on the UI thread from inside the surface's pointer handling (or a cancel the host asked for).

#include "model/placement_item_type.h"

#include <memory>
#include <vector>

namespace Skorvan::PlacementSurface {

class placement_item;
class placement_surface;

class placememt_surface_interface {
public:
    using item_list = std::vector<std::shared_ptr<placement_item>>;
    using item_types = std::vector<placement_item_type>;

    virtual ~placememt_surface_interface() = default;

    // 0: a drag of the selected items begins.
    virtual void movement_started(placement_surface& s, const item_list& items) = 0;
    // 1: after every drag step has moved the items, and after a cancelled drag put them back.
    virtual void movement_moving(placement_surface& s, const item_list& items) = 0;
    // 2: the drag ends on release, dx and dy being the pointer's displacement since it began;
    // 0, 0 after a cancelled drag.
    virtual void movement_ended(placement_surface& s, const item_list& items, double dx, double dy) = 0;
    // 3: a release over empty canvas that ended no band and no drag, when nothing was selected.
    virtual void mouse_clicked(placement_surface& s, double x, double y) = 0;
    // 4: the mouse moved over the canvas or an item, or was released over empty canvas.
    virtual void mouse_position(placement_surface& s, double x, double y) = 0;
    // 5: a mouse button was released over an interactive item, after the click's selection.
    virtual void item_clicked(placement_surface& s, const std::shared_ptr<placement_item>& item) = 0;
    // 6: the wheel turned: -1.0 for a forward turn, +1.0 otherwise. True when the host used it.
    virtual bool zoom(placement_surface& s, double direction) = 0;
    // 7: a rubber band ended: items of these kinds are not selected.
    virtual item_types get_unselectable_types(placement_surface& s) = 0;
    // 8: an item without a position is being placed: items of these kinds are no obstacles.
    virtual item_types auto_position_ignore_types(placement_surface& s) = 0;
};

}  // namespace Skorvan::PlacementSurface
