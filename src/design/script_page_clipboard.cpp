// The site plan's z-order commands and its part of the in-application clipboard: cut, copy and
// paste of the selected drawing items, shared with every open script.

#include "design/script_page.h"

#include "placement_surface/position_placement_item.h"
#include "placement_surface/site_plan_records.h"
#include "platform/content_dialog_service.h"
#include "platform/picture_reader.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

using PlacementSurface::placement_item;

namespace {

// Stands in for the window's reader when there is none: every picture reads as unreadable.
class no_picture_reader final : public picture_reader {
public:
    void read_properties(std::filesystem::path, completion done) override { done(std::nullopt); }
};

}  // namespace

void script_page::site_plan_z_top_pressed() { site_plan_z_order_change(&PlacementSurface::placement_surface::placement_item_z_to_top); }
void script_page::site_plan_z_bottom_pressed()
{
    site_plan_z_order_change(&PlacementSurface::placement_surface::placement_item_z_to_bottom);
}
void script_page::site_plan_z_up_pressed() { site_plan_z_order_change(&PlacementSurface::placement_surface::placement_item_z_up); }
void script_page::site_plan_z_down_pressed() { site_plan_z_order_change(&PlacementSurface::placement_surface::placement_item_z_down); }

void script_page::site_plan_delete_item_pressed() { clipboard_cut_copy_site_plan(true); }
void script_page::site_plan_copy_item_pressed() { clipboard_cut_copy_site_plan(false); }
void script_page::site_plan_paste_item_pressed() { clipboard_paste_site_plan(); }

void script_page::site_plan_z_order_change(z_order_command command)
{
    if (destroyed_) {
        return;
    }
    const auto selected = site_plan_placement_surface_->get_selected_placement_items();
    if (selected.empty()) {
        return;
    }
    (site_plan_placement_surface_.get()->*command)(selected);
    changes_made_ = true;
}

// The groups travel as they are named now: renaming one in this script after the copy does not
// change how a paste maps them, and the records hold nothing of this page.
PlacementSurface::position_safety_group_list script_page::position_safety_groups_snapshot() const
{
    PlacementSurface::position_safety_group_list groups;
    groups.reserve(position_script_safety_groups_.size());
    for (const auto& group : position_script_safety_groups_) {
        groups.push_back(
            std::make_shared<DataModels::position_safety_group_item>(group->group_number(), group->get_group_name()));
    }
    return groups;
}

void script_page::clipboard_cut_copy_site_plan(bool cut)
{
    if (destroyed_) {
        return;
    }
    const auto selected = site_plan_placement_surface_->get_selected_placement_items();
    PlacementSurface::copy_site_plan_selection(selected, position_safety_groups_snapshot(), clipboard_);
    if (!cut) {
        return;
    }
    bool removed = false;
    std::vector<std::string> kept_positions;
    for (const auto& item : selected) {
        if (site_plan_item_cut(item, kept_positions)) {
            removed = true;
        }
    }
    if (removed) {
        changes_made_ = true;
    }
    if (!kept_positions.empty()) {
        site_plan_positions_in_use_show(kept_positions);
    }
}

// What a cut does with one selected item: drawing items leave the plan; a marker takes its
// position out of the script, unless a sequence uses it (its name then joins `kept_positions`);
// grids and zones stay.
bool script_page::site_plan_item_cut(const std::shared_ptr<placement_item>& item, std::vector<std::string>& kept_positions)
{
    using namespace PlacementSurface;
    if (!site_plan_copyable(*item)) {
        return false;
    }
    if (placement_item_utils::get_type(*item) != placement_item_type_position) {
        site_plan_remove_item(item);
        return true;
    }
    const auto followed = std::static_pointer_cast<position_placement_item>(item)->position_get();
    if (!followed) {
        return false;
    }
    if (position_remove(followed)) {
        kept_positions.push_back(followed->position_name());
        return false;
    }
    return true;
}

void script_page::clipboard_paste_site_plan()
{
    if (destroyed_) {
        return;
    }
    static no_picture_reader no_pictures;
    picture_reader& pictures = services_.pictures != nullptr ? *services_.pictures : no_pictures;
    const PlacementSurface::point pointer{site_plan_position_left_, site_plan_position_top_};
    bool added = false;
    for (const auto& record : clipboard_) {
        if (const auto* marker = std::any_cast<PlacementSurface::clipboard_position>(&record)) {
            added = site_plan_position_paste(*marker) || added;
            continue;
        }
        if (auto item = PlacementSurface::paste_site_plan_record(*site_plan_placement_surface_, record, pointer,
                                                                 pictures)) {
            site_plan_placement_items_.push_back(std::move(item));
            added = true;
        }
    }
    if (added) {
        changes_made_ = true;
    }
}

// A marker pastes as its position: reused when this script has one of that name, made with its
// marker at the plan's origin otherwise, nothing when its wiring group would clash.
bool script_page::site_plan_position_paste(const PlacementSurface::clipboard_position& record)
{
    if (!record.p) {
        return false;
    }
    const std::size_t before = positions_list_.size();
    const auto pasted = position_copy(record.p, record.position_safety_groups, record.marker_colour, record.width,
                                      record.height, record.show_position_name);
    return pasted && positions_list_.size() != before;
}

void script_page::site_plan_positions_in_use_show(const std::vector<std::string>& names)
{
    std::string list;
    for (const auto& name : names) {
        list += (list.empty() ? "" : ", ") + name;
    }
    auto request = make_dismiss_dialog("Position in use.",
                                       "These positions are used by sequences and were not removed: " + list);
    services_.pages.dialogs.show(std::move(request), [](content_dialog_result) {});
}

}  // namespace Skorvan
