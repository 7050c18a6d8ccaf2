// The site plan's add, edit and properties commands: each opens its setup dialog and, on Confirm,
// changes the plan and marks the script changed. A dialog answered after the page was destroyed
// does nothing.

#include "design/script_page.h"

#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/ellipse_placement_item_setup_dialog.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item_setup_dialog.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/line_placement_item_setup_dialog.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/position_placement_item_setup_dialog.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/rectangle_placement_item_setup_dialog.h"
#include "placement_surface/site_plan_setup_dialog.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/text_placement_item_setup_dialog.h"
#include "platform/ui_dispatcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

using PlacementSurface::placement_item;
using PlacementSurface::placement_item_z_order;

// One selected item's edit: its dialog filled from the item, and what Confirm does with it.
struct site_plan_item_edit {
    // Owned here while apply reads the confirmed values through a raw pointer to the same object,
    // so the edit has to live until apply has run. Moving the struct keeps that pointer valid,
    // because the dialog itself stays where it is on the heap.
    std::unique_ptr<setup_dialog_logic> dialog;
    // Tests neither the answer nor whether the page still exists, and does not mark the script
    // changed: the caller does all three. It shares ownership of the item, so the item lives at
    // least as long as the edit.
    std::function<void()> apply;
};

namespace {

using item_edit = site_plan_item_edit;

const DataModels::colour opaque_black{0, 0, 0, 255};
const DataModels::colour opaque_white{255, 255, 255, 255};

// The values a new text starts with: Arial 10, black, normal weight, left aligned, wrapping.
constexpr double default_font_size = 10.0;
constexpr std::int32_t normal_font_weight = 400;
constexpr std::int32_t left_alignment = 1;
constexpr std::int32_t wrap_text = 2;
// Width and height of a new item. The line dialog takes the same two values as its second end
// point, so a new line starts as the diagonal from 0, 0 to 10, 10.
constexpr double default_size_m = 10.0;

// Takes the page's life token by reference. In a call such as confirmed(alive, co_await showing)
// the wait is over before the body runs, so expiry is judged at the moment of the answer and not
// when the dialog was opened.
bool confirmed(const std::weak_ptr<bool>& alive, logic_dialog_result answer)
{
    return !alive.expired() && answer == logic_dialog_result::primary;
}

// Shows an item again with what its dialog confirmed; it keeps its place in the plan's list.
template <class Item>
void reactivate_shown(Item& item)
{
    // Only the first half of an edit: the caller must follow with activate, which brings the
    // confirmed values. An item the user had hidden becomes visible again on Confirm.
    item.deactivate();
    item.set_user_visibility(PlacementSurface::visibility::visible);
    item.visibility_change();
}

item_edit edit_ellipse(const std::shared_ptr<PlacementSurface::ellipse_placement_item>& item)
{
    // The dialog is filled when the edit is built, so later changes to the item do not reach it.
    // The caller therefore builds each edit just before showing it.
    auto dialog = std::make_unique<ellipse_placement_item_setup_dialog>(
        item->left_get(), item->top_get(), item->width_get(), item->height_get(), item->tooltip_text_get(),
        item->z_order_get(), item->interaction_allowed(), item->get_border_thickness(), item->get_border_colour(),
        item->get_background_colour());
    // Taken before the return below moves the unique_ptr away. The members are initialised left to
    // right, so by the time the lambda is made, dialog is already null.
    auto* d = dialog.get();
    return {std::move(dialog), [item, d] {
                reactivate_shown(*item);
                // The dialog's fields are read when apply runs, not when the lambda is made; that
                // is how the values entered by the user arrive here.
                item->activate(d->left, d->top, d->width, d->height, d->tooltip_text, d->z_order, d->interaction,
                               d->border_thickness, d->get_border_colour(), d->get_background_colour());
            }};
}

item_edit edit_image(const std::shared_ptr<PlacementSurface::image_placement_item>& item, picture_reader& pictures,
                     file_picker_service& pickers)
{
    auto dialog = std::make_unique<image_placement_item_setup_dialog>(
        item->left_get(), item->top_get(), item->width_get(), item->height_get(), item->tooltip_text_get(),
        item->z_order_get(), item->interaction_allowed(), item->get_image_file(), pictures, pickers);
    auto* d = dialog.get();
    // Capturing the reference parameter by reference binds to the reader itself, so apply may run
    // after this function has returned. The reader must outlive the edit.
    return {std::move(dialog), [item, d, &pictures] {
                reactivate_shown(*item);
                item->activate(d->left, d->top, d->width, d->height, d->tooltip_text, d->z_order, d->interaction,
                               d->image_file, pictures);
            }};
}

// The dialog shows the end points where the drag left them, and Confirm stores those.
item_edit edit_line(const std::shared_ptr<PlacementSurface::line_placement_item>& item)
{
    auto dialog = std::make_unique<line_placement_item_setup_dialog>(
        item->get_x1(), item->get_y1(), item->get_x2(), item->get_y2(), item->tooltip_text_get(), item->z_order_get(),
        item->interaction_allowed(), item->get_line_colour(), item->get_stroke_style_id(),
        item->get_stroke_thickness());
    auto* d = dialog.get();
    return {std::move(dialog), [item, d] {
                reactivate_shown(*item);
                // The four leading numbers are end points, x1, y1, x2, y2, where the other kinds
                // pass left, top, width and height.
                item->activate(d->x1, d->y1, d->x2, d->y2, d->tooltip_text, d->z_order, d->interaction,
                               d->get_line_colour(), d->stroke_style_id, d->stroke_thickness);
            }};
}

// A marker keeps following its position; its tooltip and z value are its own, not the dialog's.
item_edit edit_marker(const std::shared_ptr<PlacementSurface::position_placement_item>& item)
{
    auto dialog = std::make_unique<position_placement_item_setup_dialog>(
        item->left_get(), item->top_get(), item->width_get(), item->height_get(), item->tooltip_text_get(),
        item->z_order_get(), item->interaction_allowed(), item->get_position_name(), item->get_marker_colour(),
        item->get_show_position_name());
    auto* d = dialog.get();
    return {std::move(dialog), [item, d] {
                // Fetched before the item is taken down and kept in a local, so that activate gets
                // the same position whatever deactivate does to the item's own. The dialog is
                // given the position's name, not the position, and so could not supply it.
                const auto followed = item->position_get();
                reactivate_shown(*item);
                item->activate(d->left, d->top, d->width, d->height, d->interaction, followed, d->get_marker_colour(),
                               d->get_show_position_name());
            }};
}

item_edit edit_rectangle(const std::shared_ptr<PlacementSurface::rectangle_placement_item>& item)
{
    // The radii run top left, bottom left, top right, bottom right, the same order as in activate
    // below and in site_plan_rectangle_add. They are plain numbers, so a swapped pair would still
    // compile.
    auto dialog = std::make_unique<rectangle_placement_item_setup_dialog>(
        item->left_get(), item->top_get(), item->width_get(), item->height_get(), item->tooltip_text_get(),
        item->z_order_get(), item->interaction_allowed(), item->get_border_thickness(), item->get_top_left_radius(),
        item->get_bottom_left_radius(), item->get_top_right_radius(), item->get_bottom_right_radius(),
        item->get_border_colour(), item->get_background_colour());
    auto* d = dialog.get();
    return {std::move(dialog), [item, d] {
                reactivate_shown(*item);
                item->activate(d->left, d->top, d->width, d->height, d->tooltip_text, d->z_order, d->interaction,
                               d->border_thickness, d->top_left_radius, d->bottom_left_radius, d->top_right_radius,
                               d->bottom_right_radius, d->get_border_colour(), d->get_background_colour());
            }};
}

// Screen texts get no merge sources: their tags show as typed.
item_edit edit_text(const std::shared_ptr<PlacementSurface::text_placement_item>& item,
                    std::vector<DataModels::tag_list_item> tags, std::vector<std::string> font_families)
{
    // The tags and font families came in by value and are moved on, so the dialog has its own
    // lists and does not depend on the page's while it is open.
    auto dialog = std::make_unique<text_placement_item_setup_dialog>(
        item->left_get(), item->top_get(), item->width_get(), item->height_get(), item->tooltip_text_get(),
        item->z_order_get(), item->interaction_allowed(), item->get_font_family(), item->get_font_size(),
        item->get_font_colour(), item->get_font_weight(), item->get_font_style(), item->get_text_decoration(),
        item->get_text_alignment(), item->get_text_wrapping(), item->get_text(), std::move(tags),
        std::move(font_families));
    auto* d = dialog.get();
    return {std::move(dialog), [item, d] {
                reactivate_shown(*item);
                item->activate(d->left, d->top, d->width, d->height, d->tooltip_text, d->z_order, d->interaction,
                               d->get_font_family(), d->font_size, d->get_font_colour(), d->get_font_weight(),
                               d->font_style, d->text_decoration, d->text_alignment, d->get_text_wrapping(),
                               d->get_text());
            }};
}

}  // namespace

// The button handlers drop the returned completion, so nobody waits for the command or learns how
// it ended. Each command must check for itself, after its wait, whether the page still exists.
void script_page::site_plan_add_text_pressed() { site_plan_add_text(); }
void script_page::site_plan_add_rectangle_pressed() { site_plan_add_rectangle(); }
void script_page::site_plan_add_ellipse_pressed() { site_plan_add_ellipse(); }
void script_page::site_plan_add_line_pressed() { site_plan_add_line(); }
void script_page::site_plan_add_image_pressed() { site_plan_add_image(); }
void script_page::site_plan_edit_item_pressed() { site_plan_edit_selected_items(); }
void script_page::site_plan_properties_pressed() { site_plan_edit_properties(); }

completion<void> script_page::site_plan_add_text()
{
    if (destroyed_) {
        co_return;
    }
    // Copied into the coroutine's frame because the page may be gone when the wait ends. Until
    // this pointer has been tested, no member may be touched after a co_await.
    const std::weak_ptr<bool> alive = alive_;
    // The dialog lives in the coroutine's frame, so it outlasts the wait although show_async gets
    // it by reference. The two zeros after the weight are the font style and the text decoration,
    // followed by alignment and wrapping.
    text_placement_item_setup_dialog dialog(0, 0, default_size_m, default_size_m, {}, placement_item_z_order::dynamic,
                                            true, "Arial", default_font_size, opaque_black, normal_font_weight, 0, 0,
                                            left_alignment, wrap_text, "Type your text here", site_plan_text_tags(),
                                            services_.font_families);
    auto showing = services_.pages.logic_dialogs.show_async(dialog);
    if (!confirmed(alive, co_await showing)) {
        co_return;
    }
    // From here on members may be used again: the page was found alive just above and there is no
    // further wait before the end.
    site_plan_text_add(dialog.left, dialog.top, dialog.width, dialog.height, dialog.tooltip_text, dialog.z_order,
                       dialog.interaction, dialog.get_font_family(), dialog.font_size, dialog.get_font_colour(),
                       dialog.get_font_weight(), dialog.font_style, dialog.text_decoration, dialog.text_alignment,
                       dialog.get_text_wrapping(), dialog.get_text());
    changes_made_ = true;
}

completion<void> script_page::site_plan_add_rectangle()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // The five zeros are the border thickness and the four corner radii. Black is the border
    // colour and white the background.
    rectangle_placement_item_setup_dialog dialog(0, 0, default_size_m, default_size_m, {},
                                                 placement_item_z_order::dynamic, true, 0, 0, 0, 0, 0, opaque_black,
                                                 opaque_white);
    auto showing = services_.pages.logic_dialogs.show_async(dialog);
    if (!confirmed(alive, co_await showing)) {
        co_return;
    }
    site_plan_rectangle_add(dialog.left, dialog.top, dialog.width, dialog.height, dialog.tooltip_text, dialog.z_order,
                            dialog.interaction, dialog.border_thickness, dialog.top_left_radius,
                            dialog.bottom_left_radius, dialog.top_right_radius, dialog.bottom_right_radius,
                            dialog.get_border_colour(), dialog.get_background_colour());
    changes_made_ = true;
}

completion<void> script_page::site_plan_add_ellipse()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // The single 0 after the interaction flag is the border thickness; an ellipse has no radii to
    // pass.
    ellipse_placement_item_setup_dialog dialog(0, 0, default_size_m, default_size_m, {},
                                               placement_item_z_order::dynamic, true, 0, opaque_black, opaque_white);
    auto showing = services_.pages.logic_dialogs.show_async(dialog);
    if (!confirmed(alive, co_await showing)) {
        co_return;
    }
    site_plan_ellipse_add(dialog.left, dialog.top, dialog.width, dialog.height, dialog.tooltip_text, dialog.z_order,
                          dialog.interaction, dialog.border_thickness, dialog.get_border_colour(),
                          dialog.get_background_colour());
    changes_made_ = true;
}

completion<void> script_page::site_plan_add_line()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // The last two numbers are stroke style id 0 and stroke thickness 1.
    line_placement_item_setup_dialog dialog(0, 0, default_size_m, default_size_m, {}, placement_item_z_order::dynamic,
                                            true, opaque_black, 0, 1);
    auto showing = services_.pages.logic_dialogs.show_async(dialog);
    if (!confirmed(alive, co_await showing)) {
        co_return;
    }
    site_plan_line_add(dialog.x1, dialog.y1, dialog.x2, dialog.y2, dialog.tooltip_text, dialog.z_order,
                       dialog.interaction, dialog.get_line_colour(), dialog.stroke_style_id, dialog.stroke_thickness);
    changes_made_ = true;
}

// Shows the image dialog and hands it back once confirmed, leaving the change to the plan to the
// caller. Null means a destroyed page, no picture reader, or an answer other than Confirm; the
// caller cannot tell which.
completion<std::shared_ptr<image_placement_item_setup_dialog>> script_page::image_placement_item_choose_image(
    double left, double top, double width, double height, std::string tooltip_text, double z_order, bool interaction,
    std::optional<std::filesystem::path> image_file)
{
    if (destroyed_ || services_.pictures == nullptr) {
        co_return nullptr;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Shared, not local as in the other commands, because the caller reads the confirmed values
    // after this coroutine has ended.
    auto dialog = std::make_shared<image_placement_item_setup_dialog>(left, top, width, height, std::move(tooltip_text),
                                                                      z_order, interaction, std::move(image_file),
                                                                      *services_.pictures, services_.pages.pickers);
    auto showing = services_.pages.logic_dialogs.show_async(*dialog);
    if (!confirmed(alive, co_await showing)) {
        co_return nullptr;
    }
    co_return dialog;
}

completion<void> script_page::site_plan_add_image()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto choosing = image_placement_item_choose_image(0, 0, default_size_m, default_size_m, {},
                                                      placement_item_z_order::dynamic, true, std::nullopt);
    // Continues through the page's dispatcher, so the change to the plan below runs from there and
    // not directly from the inner coroutine's end.
    const auto dialog = co_await choosing.resume_on(services_.pages.dispatcher);
    // The page is tested again although the inner coroutine did so, since it can be destroyed
    // before the dispatcher resumes this one. A dialog confirmed without a file adds nothing and
    // leaves the script unmarked.
    if (alive.expired() || !dialog || !dialog->image_file) {
        co_return;
    }
    site_plan_image_add(dialog->left, dialog->top, dialog->width, dialog->height, dialog->tooltip_text,
                        dialog->z_order, dialog->interaction, *dialog->image_file);
    changes_made_ = true;
}

// Kinds tested in this order; grids and trajectory zones have no dialog and are passed over.
std::optional<site_plan_item_edit> script_page::site_plan_item_edit_for(const std::shared_ptr<placement_item>& item) const
{
    using namespace PlacementSurface;
    // A cast to the wrong kind yields null, so the tests simply fall through to the next; a null
    // item falls through them all and ends as nullopt.
    if (auto ellipse = std::dynamic_pointer_cast<ellipse_placement_item>(item)) {
        return edit_ellipse(ellipse);
    }
    if (auto picture = std::dynamic_pointer_cast<image_placement_item>(item)) {
        // Both the dialog and activate need a reader, so without one an image is passed over like
        // a kind that has no dialog.
        if (services_.pictures == nullptr) {
            return std::nullopt;
        }
        return edit_image(picture, *services_.pictures, services_.pages.pickers);
    }
    if (auto line = std::dynamic_pointer_cast<line_placement_item>(item)) {
        return edit_line(line);
    }
    if (auto marker = std::dynamic_pointer_cast<position_placement_item>(item)) {
        return edit_marker(marker);
    }
    if (auto rectangle = std::dynamic_pointer_cast<rectangle_placement_item>(item)) {
        return edit_rectangle(rectangle);
    }
    if (auto text = std::dynamic_pointer_cast<text_placement_item>(item)) {
        return edit_text(text, site_plan_text_tags(), services_.font_families);
    }
    return std::nullopt;
}

// One dialog after another; a cancelled one leaves its item as it was and the next one opens.
completion<void> script_page::site_plan_edit_selected_items()
{
    if (destroyed_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Read once before the first dialog: items selected while a dialog is open do not join this
    // round.
    const auto selected = site_plan_placement_surface_->get_selected_placement_items();
    for (const auto& item : selected) {
        auto edit = site_plan_item_edit_for(item);
        if (!edit) {
            continue;
        }
        auto showing = services_.pages.logic_dialogs.show_async(*edit->dialog);
        const logic_dialog_result answer = co_await showing;
        // Tested apart from the answer, not through confirmed(), because the two cases differ
        // here: a destroyed page ends the loop, a cancelled dialog only skips its item.
        if (alive.expired()) {
            co_return;
        }
        if (answer == logic_dialog_result::primary) {
            edit->apply();
            // Set for each confirmed item, so with three selected and only the first confirmed,
            // the script still counts as changed.
            changes_made_ = true;
        }
    }
}

// Gives the first grid in the plan's list order, or null when there is none, which callers must
// expect.
std::shared_ptr<PlacementSurface::graticule_placement_item> script_page::site_plan_graticule() const
{
    for (const auto& item : site_plan_placement_items_) {
        if (auto grid = std::dynamic_pointer_cast<PlacementSurface::graticule_placement_item>(item)) {
            return grid;
        }
    }
    return nullptr;
}

// The new picture is only started here: the grid and the canvas follow the confirmed size at once,
// and the placement resizes the canvas again when the picture is read.
completion<void> script_page::site_plan_edit_properties()
{
    if (destroyed_ || services_.pictures == nullptr) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    // Grid and background are looked up before the dialog opens, and the same two are used after
    // Confirm; they are not searched for again.
    const auto grid = site_plan_graticule();
    const auto background = site_plan_background_image();
    // Without a grid both tick distances start at 0, and without a background the image file
    // starts empty. The dialog's length stands for the surface's height.
    site_plan_setup_dialog dialog(site_plan_placement_surface_->width_get(), site_plan_placement_surface_->height_get(),
                                  grid ? grid->width_tick_get() : 0.0, grid ? grid->height_tick_get() : 0.0,
                                  background ? background->get_image_file() : std::nullopt, *services_.pictures,
                                  services_.pages.pickers);
    auto showing = services_.pages.logic_dialogs.show_async(dialog);
    if (!confirmed(alive, co_await showing)) {
        co_return;
    }
    auto& surface = *site_plan_placement_surface_;
    // Comes first because the new background below is given the surface's own width and height.
    surface.set_visibility(0, 0, dialog.width, dialog.length);
    // The old background goes on every Confirm, even when the file stayed the same; it is then
    // added anew at the current size. Confirming with no file leaves the plan without a
    // background.
    if (background) {
        remove_site_plan_image();
    }
    if (dialog.image_file) {
        site_plan_background_image_add(*dialog.image_file, 0, 0, surface.width_get(), surface.height_get());
    }
    if (grid) {
        // The same grid object is taken down and activated again with the new extent and ticks,
        // without a tooltip and with interaction off.
        grid->deactivate();
        grid->activate(0, 0, dialog.width, dialog.length, {}, placement_item_z_order::graticule, false,
                       dialog.width_ticks, dialog.length_ticks);
    }
    site_plan_placement_surface_resize(site_plan_grid_width_);
    // Nothing compares old and new values, so Confirm marks the script changed even if the user
    // altered nothing.
    changes_made_ = true;
}

}  // namespace Skorvan
