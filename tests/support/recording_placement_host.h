#pragma once

// A placement surface host that writes down every call it receives, answers with what the test
// sets, and can act inside a call (for example deactivate an item in the middle of a drag):
//
//     recording_placement_host host;
//     placement_surface surface(canvas, host);
//     host.zoom_answer = true;
//     ... drive the surface ...
//     EXPECT_EQ(host.names(), (std::vector<std::string>{"mouse_position", "item_clicked"}));

#include "placement_surface/placememt_surface_interface.h"
#include "placement_surface/placement_item.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

struct placement_host_call {
    std::string name;
    double x = 0.0;  // positions, the drag's dx or the zoom direction
    double y = 0.0;  // positions or the drag's dy
    std::vector<std::shared_ptr<PlacementSurface::placement_item>> items;  // a copy of the list handed over
};

class recording_placement_host final : public PlacementSurface::placememt_surface_interface {
public:
    std::vector<placement_host_call> calls;
    bool zoom_answer = false;
    item_types unselectable_types;
    item_types ignore_types;
    // Called after each call is written down, with the call's name.
    std::function<void(const std::string&)> on_call;

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& call : calls) {
            result.push_back(call.name);
        }
        return result;
    }
    std::vector<placement_host_call> named(const std::string& name) const
    {
        std::vector<placement_host_call> result;
        for (const auto& call : calls) {
            if (call.name == name) {
                result.push_back(call);
            }
        }
        return result;
    }
    void clear() { calls.clear(); }

    void movement_started(PlacementSurface::placement_surface&, const item_list& items) override
    {
        note({"movement_started", 0.0, 0.0, items});
    }
    void movement_moving(PlacementSurface::placement_surface&, const item_list& items) override
    {
        note({"movement_moving", 0.0, 0.0, items});
    }
    void movement_ended(PlacementSurface::placement_surface&, const item_list& items, double dx, double dy) override
    {
        note({"movement_ended", dx, dy, items});
    }
    void mouse_clicked(PlacementSurface::placement_surface&, double x, double y) override
    {
        note({"mouse_clicked", x, y, {}});
    }
    void mouse_position(PlacementSurface::placement_surface&, double x, double y) override
    {
        note({"mouse_position", x, y, {}});
    }
    void item_clicked(PlacementSurface::placement_surface&,
                      const std::shared_ptr<PlacementSurface::placement_item>& item) override
    {
        note({"item_clicked", 0.0, 0.0, {item}});
    }
    bool zoom(PlacementSurface::placement_surface&, double direction) override
    {
        note({"zoom", direction, 0.0, {}});
        return zoom_answer;
    }
    item_types get_unselectable_types(PlacementSurface::placement_surface&) override
    {
        note({"get_unselectable_types", 0.0, 0.0, {}});
        return unselectable_types;
    }
    item_types auto_position_ignore_types(PlacementSurface::placement_surface&) override
    {
        note({"auto_position_ignore_types", 0.0, 0.0, {}});
        return ignore_types;
    }

private:
    void note(placement_host_call call)
    {
        calls.push_back(std::move(call));
        if (on_call) {
            on_call(calls.back().name);
        }
    }
};

}  // namespace Skorvan::testing
