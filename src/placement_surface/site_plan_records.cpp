/*
 * Converts site-plan items to and from two kinds of record: the state that is stored, and the
 * typed records of the clipboard. placement_item_state_from and activate_from_record are the two
 * directions for stored state; copy_site_plan_selection and paste_site_plan_record are those for
 * the clipboard. Reading an item goes through as_kind to reach its kind's getters, and creating
 * one goes through shown_item and then the kind's activate. Copied places are relative to the
 * selection's top left corner, and pasting adds the target point.
 */
#include "placement_surface/site_plan_records.h"

#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/trajectory_zone_placement_item.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Skorvan::PlacementSurface {

namespace {

// Compares the kind tag first, because the static cast checks nothing itself: a class whose
// kind_type does not match its real type would be read as the wrong class. Null for another kind
// lets callers chain the tests in if statements.
template <class T>
const T* as_kind(const placement_item& item)
{
    return placement_item_utils::get_type(item) == T::kind_type ? static_cast<const T*>(&item) : nullptr;
}

// Writes just the fields that belong to the item's kind; the others keep the defaults of the
// state. A kind with no branch here adds nothing, so a new kind needs one for its own values to be
// stored.
void fill_kind_fields(const placement_item& item, placement_item_state& s)
{
    if (const auto* e = as_kind<ellipse_placement_item>(item)) {
        s.border_thickness = e->get_border_thickness();
        s.border_colour = e->get_border_colour();
        s.background_colour = e->get_background_colour();
    } else if (const auto* g = as_kind<graticule_placement_item>(item)) {
        s.width_tick = g->width_tick_get();
        s.height_tick = g->height_tick_get();
    } else if (const auto* i = as_kind<image_placement_item>(item)) {
        // Without a file the field is left unset, so a record can tell a picture with no file from
        // one with a path.
        if (i->get_image_file()) {
            s.image_file = i->get_image_file()->string();
        }
    } else if (const auto* l = as_kind<line_placement_item>(item)) {
        s.x1 = l->get_x1();
        s.y1 = l->get_y1();
        s.x2 = l->get_x2();
        s.y2 = l->get_y2();
        s.line_colour = l->get_line_colour();
        s.stroke_style_id = l->get_stroke_style_id();
        s.stroke_thickness = l->get_stroke_thickness();
    } else if (const auto* p = as_kind<position_placement_item>(item)) {
        s.position_name = p->get_position_name();
        s.position_marker_colour = p->get_marker_colour();
        s.show_position_name = p->get_show_position_name();
    } else if (const auto* r = as_kind<rectangle_placement_item>(item)) {
        s.border_thickness = r->get_border_thickness();
        s.top_left_radius = r->get_top_left_radius();
        s.bottom_left_radius = r->get_bottom_left_radius();
        s.top_right_radius = r->get_top_right_radius();
        s.bottom_right_radius = r->get_bottom_right_radius();
        s.border_colour = r->get_border_colour();
        s.background_colour = r->get_background_colour();
    } else if (const auto* t = as_kind<text_placement_item>(item)) {
        s.font_family = t->get_font_family();
        s.font_size = t->get_font_size();
        s.font_colour = t->get_font_colour();
        s.font_weight = t->get_font_weight();
        s.font_style = t->get_font_style();
        s.text_decoration = t->get_text_decoration();
        s.text_alignment = t->get_text_alignment();
        s.text_wrapping = t->get_text_wrapping();
        s.text = t->get_text();
    } else if (const auto* z = as_kind<trajectory_zone_placement_item>(item)) {
        s.cause = z->get_cause();
        s.zone = z->get_zone();
    }
}

// Visibility is set before the caller activates the item, so an item that was hidden by the user
// in earlier use does not stay hidden when it is handed out again.
template <class T>
std::shared_ptr<T> shown_item(placement_surface& surface)
{
    auto item = surface.get_placement_item<T>();
    item->set_user_visibility(visibility::visible);
    return item;
}

// A record may lack a colour; activation then gets a default-constructed one.
DataModels::colour colour_or_new(const std::optional<DataModels::colour>& c)
{
    return c.value_or(DataModels::colour());
}

}  // namespace

// Fills the record in three steps: the values common to all kinds, then a correction for inactive
// pictures, then the type and the kind's own fields. The correction has to follow the common
// values because it overwrites them.
placement_item_state placement_item_state_from(const placement_item& item)
{
    placement_item_state s;
    s.left = item.left_get();
    s.top = item.top_get();
    s.width = item.width_get();
    s.height = item.height_get();
    s.z_order = item.z_order_get();
    s.tooltip_text = item.tooltip_text_get();
    s.interaction_allowed = item.interaction_allowed();
    // An inactive picture's own box need not show what was asked for, so the requested values win.
    // Its file still comes from fill_kind_fields below, as for an active picture.
    if (const auto* i = as_kind<image_placement_item>(item); i != nullptr && i->get_state() == placement_item_state_inactive) {
        // A picture that is still being read, or could not be read, keeps what it was given.
        const auto& r = i->requested();
        s.left = r.left;
        s.top = r.top;
        s.width = r.width;
        s.height = r.height;
        s.z_order = r.z_order;
        s.tooltip_text = r.tooltip_text;
        s.interaction_allowed = r.interaction;
    }
    s.type = placement_item_utils::get_type(item);
    fill_kind_fields(item, s);
    return s;
}

// Each case takes an item of the record's kind from the surface and activates it with the record's
// values. Checks that can refuse a record come before shown_item, so a refused record leaves no
// visible but unactivated item behind. Missing optional texts and colours are replaced by empty or
// default ones.
record_activation activate_from_record(placement_surface& surface, const placement_item_state& r,
                                       const site_plan_sources& sources)
{
    const std::string tooltip = r.tooltip_text.value_or(std::string());
    switch (r.type) {
    case placement_item_type_ellipse: {
        auto item = shown_item<ellipse_placement_item>(surface);
        item->activate(r.left, r.top, r.width, r.height, tooltip, r.z_order, r.interaction_allowed, r.border_thickness,
                       colour_or_new(r.border_colour), colour_or_new(r.background_colour));
        return {record_activation_status::activated, item};
    }
    case placement_item_type_graticule: {
        auto item = shown_item<graticule_placement_item>(surface);
        item->activate(r.left, r.top, r.width, r.height, tooltip, r.z_order, r.interaction_allowed, r.width_tick,
                       r.height_tick);
        return {record_activation_status::activated, item};
    }
    case placement_item_type_image: {
        // A picture cannot be activated without a reader, so the default result is returned and no
        // item is taken.
        if (sources.pictures == nullptr) {
            return {};
        }
        auto item = shown_item<image_placement_item>(surface);
        // Stays empty when the record has no file, and the picture is activated all the same.
        std::optional<std::filesystem::path> file;
        if (r.image_file) {
            file = std::filesystem::path(*r.image_file);
        }
        // A background picture ignores the box in its record and covers the whole site from the
        // origin: on a site 60 wide and 40 long, a record at 5, 5 sized 10 by 10 is still shown at
        // 0, 0 sized 60 by 40. Site size changes therefore reach it when the record is next
        // activated.
        if (r.z_order == placement_item_z_order::background) {
            item->activate(0.0, 0.0, sources.site_width, sources.site_length, tooltip, r.z_order, r.interaction_allowed,
                           file, *sources.pictures);
        } else {
            item->activate(r.left, r.top, r.width, r.height, tooltip, r.z_order, r.interaction_allowed, file,
                           *sources.pictures);
        }
        return {record_activation_status::activated, item};
    }
    // A line is placed by its two end points; the record's left, top, width and height are not
    // used.
    case placement_item_type_line: {
        auto item = shown_item<line_placement_item>(surface);
        item->activate(r.x1, r.y1, r.x2, r.y2, tooltip, r.z_order, r.interaction_allowed, colour_or_new(r.line_colour),
                       r.stroke_style_id, r.stroke_thickness);
        return {record_activation_status::activated, item};
    }
    case placement_item_type_position: {
        const std::string name = r.position_name.value_or(std::string());
        // Records name their position, so the name must be found among the current positions. When
        // it is not, the caller gets a status of its own and a null item, which tells this case
        // apart from an unsupported record.
        const auto pos = DataModels::position::find_position(sources.positions, name);
        if (!pos) {
            return {record_activation_status::unknown_position, nullptr};
        }
        auto item = shown_item<position_placement_item>(surface);
        // Takes neither the tooltip nor the z order of the record, unlike the other kinds.
        item->activate(r.left, r.top, r.width, r.height, r.interaction_allowed, pos,
                       colour_or_new(r.position_marker_colour), r.show_position_name);
        return {record_activation_status::activated, item};
    }
    case placement_item_type_rectangle: {
        auto item = shown_item<rectangle_placement_item>(surface);
        item->activate(r.left, r.top, r.width, r.height, tooltip, r.z_order, r.interaction_allowed, r.border_thickness,
                       r.top_left_radius, r.bottom_left_radius, r.top_right_radius, r.bottom_right_radius,
                       colour_or_new(r.border_colour), colour_or_new(r.background_colour));
        return {record_activation_status::activated, item};
    }
    case placement_item_type_text: {
        auto item = shown_item<text_placement_item>(surface);
        item->activate(r.left, r.top, r.width, r.height, tooltip, r.z_order, r.interaction_allowed,
                       r.font_family.value_or(std::string()), r.font_size, colour_or_new(r.font_colour), r.font_weight,
                       r.font_style, r.text_decoration, r.text_alignment, r.text_wrapping,
                       r.text.value_or(std::string()));
        return {record_activation_status::activated, item};
    }
    // Kinds without a case, trajectory zones among them, take nothing from the surface and give
    // the default result.
    default:
        return {};
    }
}

// Tells which kinds the clipboard accepts; graticules and trajectory zones are not among them.
// This list and clipboard_record_of must change together, because that function treats whatever it
// does not recognise as text.
bool site_plan_copyable(const placement_item& item)
{
    switch (placement_item_utils::get_type(item)) {
    case placement_item_type_ellipse:
    case placement_item_type_image:
    case placement_item_type_line:
    case placement_item_type_position:
    case placement_item_type_rectangle:
    case placement_item_type_text:
        return true;
    default:
        return false;
    }
}

namespace {

// Makes the clipboard record for one item, with (dx, dy) subtracted from its place. The caller
// must have checked site_plan_copyable first. The type held in the returned std::any is what later
// tells paste_site_plan_record which kind to create.
std::any clipboard_record_of(const placement_item& item, double dx, double dy,
                             const position_safety_group_list& position_safety_groups)
{
    // Gathered once for all kinds, since lines and positions also take some of their values from
    // it.
    const clipboard_boxed_item boxed{item.left_get() - dx, item.top_get() - dy, item.width_get(),
                                     item.height_get(),    item.tooltip_text_get(), item.z_order_get(),
                                     item.interaction_allowed()};
    // Ellipses and rectangles share this part; a rectangle adds its four radii to it.
    const auto bordered = [&boxed](const bordered_placement_item& shape) {
        return clipboard_bordered_shape{boxed, shape.get_border_thickness(), shape.get_border_colour(),
                                        shape.get_background_colour()};
    };
    if (const auto* e = as_kind<ellipse_placement_item>(item)) {
        return clipboard_ellipse{bordered(*e)};
    }
    if (const auto* i = as_kind<image_placement_item>(item)) {
        return clipboard_image{boxed, i->get_image_file()};
    }
    if (const auto* l = as_kind<line_placement_item>(item)) {
        // Both ends move by the same amount, which keeps the line's length and direction. The
        // boxed left and top are not used, because the ends already say where the line lies.
        return clipboard_line{l->get_x1() - dx,       l->get_y1() - dy,          l->get_x2() - dx,
                              l->get_y2() - dy,       boxed.tooltip_text,        boxed.z_order,
                              boxed.interaction_allowed, l->get_line_colour(),   l->get_stroke_style_id(),
                              l->get_stroke_thickness()};
    }
    if (const auto* p = as_kind<position_placement_item>(item)) {
        // Carries the safety groups given for the whole selection, besides the item's own values;
        // tooltip and z order are left out.
        return clipboard_position{boxed.left, boxed.top, boxed.width, boxed.height, boxed.interaction_allowed,
                                  p->position_get(), p->get_marker_colour(), p->get_show_position_name(),
                                  position_safety_groups};
    }
    if (const auto* r = as_kind<rectangle_placement_item>(item)) {
        return clipboard_rectangle{bordered(*r), r->get_top_left_radius(), r->get_bottom_left_radius(),
                                   r->get_top_right_radius(), r->get_bottom_right_radius()};
    }
    // The cast is unchecked and holds because text is the one copyable kind not handled above.
    // Another kind reaching this line would be undefined behaviour.
    const auto& t = static_cast<const text_placement_item&>(item);
    return clipboard_text{boxed,
                          t.get_font_family(),
                          t.get_font_size(),
                          t.get_font_colour(),
                          t.get_font_weight(),
                          t.get_font_style(),
                          t.get_text_decoration(),
                          t.get_text_alignment(),
                          t.get_text_wrapping(),
                          t.get_text()};
}

// A new item of the record's kind at `at` plus the record's place, activated with the boxed
// values and then the kind's own.
template <class Item, class... Own>
std::shared_ptr<placement_item> pasted(placement_surface& surface, const clipboard_boxed_item& record, point at,
                                       Own&&... own)
{
    // A record at 3, 4 pasted at 20, 10 lands at 23, 14. The values in `own` go last, so callers
    // must list them in the order the kind's activate expects after the interaction flag.
    auto item = shown_item<Item>(surface);
    item->activate(at.x + record.left, at.y + record.top, record.width, record.height, record.tooltip_text,
                   record.z_order, record.interaction_allowed, std::forward<Own>(own)...);
    return item;
}

}  // namespace

// Works in two passes, because the top left corner of the whole selection must be known before a
// single record can be made relative to it. Null and uncopyable items are skipped in both passes,
// so they neither shift the corner nor leave a record. Records keep the order of the selection.
void copy_site_plan_selection(const placement_item::item_list& selected,
                              const position_safety_group_list& position_safety_groups, clipboard_list& clipboard)
{
    // Happens before anything is looked at, so copying a selection with nothing copyable empties
    // the clipboard.
    clipboard.clear();
    // Infinity gives way to the first real coordinate. If no item is copyable it stays, but then
    // the second loop makes no record from it.
    double min_left = std::numeric_limits<double>::infinity();
    double min_top = std::numeric_limits<double>::infinity();
    for (const auto& item : selected) {
        if (item && site_plan_copyable(*item)) {
            // The two minimums may come from different items: with corners at 10, 6 and 14, 3 the
            // common corner is 10, 3, and the records are placed at 0, 3 and 4, 0.
            min_left = std::min(min_left, item->left_get());
            min_top = std::min(min_top, item->top_get());
        }
    }
    for (const auto& item : selected) {
        if (item && site_plan_copyable(*item)) {
            clipboard.push_back(clipboard_record_of(*item, min_left, min_top, position_safety_groups));
        }
    }
}

// Creates the item for one clipboard record, keeping the offset it had within the copied
// selection. The pointer form of std::any_cast gives null on another type instead of throwing, so
// the tests can run one after the other. It matches the exact stored type, so a record is not
// taken for one of its base classes.
std::shared_ptr<placement_item> paste_site_plan_record(placement_surface& surface, const std::any& record,
                                                       point at, picture_reader& pictures)
{
    if (const auto* e = std::any_cast<clipboard_ellipse>(&record)) {
        return pasted<ellipse_placement_item>(surface, *e, at, e->border_thickness, e->border_colour,
                                              e->background_colour);
    }
    if (const auto* i = std::any_cast<clipboard_image>(&record)) {
        // Uses the copied box whatever the z order is; the stretching over the whole site in
        // activate_from_record does not apply here.
        return pasted<image_placement_item>(surface, *i, at, i->image_file, pictures);
    }
    if (const auto* l = std::any_cast<clipboard_line>(&record)) {
        // Does not go through `pasted`, because a line is activated with two end points, each
        // moved by `at`, and not with a box.
        auto item = shown_item<line_placement_item>(surface);
        item->activate(at.x + l->x1, at.y + l->y1, at.x + l->x2, at.y + l->y2, l->tooltip_text, l->z_order,
                       l->interaction_allowed, l->line_colour, l->stroke_style_id, l->stroke_thickness);
        return item;
    }
    if (const auto* r = std::any_cast<clipboard_rectangle>(&record)) {
        return pasted<rectangle_placement_item>(surface, *r, at, r->border_thickness, r->top_left_radius,
                                                r->bottom_left_radius, r->top_right_radius, r->bottom_right_radius,
                                                r->border_colour, r->background_colour);
    }
    if (const auto* t = std::any_cast<clipboard_text>(&record)) {
        return pasted<text_placement_item>(surface, *t, at, t->font_family, t->font_size, t->font_colour,
                                           t->font_weight, t->font_style, t->text_decoration, t->text_alignment,
                                           t->text_wrapping, t->text);
    }
    // Reached by position records, which the copy does produce, and by any type not tested above.
    // No item has been taken from the surface by then, so callers must be ready for null.
    return nullptr;
}

}  // namespace Skorvan::PlacementSurface
