/*
 * Writes a placement item's state to JSON and reads it back through a single list of fields.
 * write_json and read_json both hand themselves and their writer or reader to the members
 * template, which names each key beside the member it belongs to. A field added there is therefore
 * covered in both directions at once.
 */
#include "model/placement_item_state.h"

#include "model/json_record.h"

namespace Skorvan::PlacementSurface {

namespace {

// Self is deduced as const when writing and as non-const when reading, so one body serves both.
// Visitor needs a field(name, member) that accepts every member type used here and returns
// something the next field call can be chained on.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    // The texts are the keys in the stored JSON. Renaming a member is harmless, but changing its
    // key means that data written earlier no longer matches.
    v.field("type", self.type)
        .field("left", self.left)
        .field("top", self.top)
        .field("width", self.width)
        .field("height", self.height)
        .field("z_order", self.z_order)
        .field("tooltip_text", self.tooltip_text)
        .field("interaction_allowed", self.interaction_allowed)
        .field("top_left_radius", self.top_left_radius)
        .field("bottom_left_radius", self.bottom_left_radius)
        .field("top_right_radius", self.top_right_radius)
        .field("bottom_right_radius", self.bottom_right_radius)
        .field("border_thickness", self.border_thickness)
        .field("border_colour", self.border_colour)
        .field("background_colour", self.background_colour)
        .field("image_file", self.image_file)
        .field("width_tick", self.width_tick)
        .field("height_tick", self.height_tick)
        .field("x1", self.x1)
        .field("y1", self.y1)
        .field("x2", self.x2)
        .field("y2", self.y2)
        .field("line_colour", self.line_colour)
        .field("stroke_style_id", self.stroke_style_id)
        .field("stroke_thickness", self.stroke_thickness)
        .field("cause", self.cause)
        .field("zone", self.zone)
        .field("position_name", self.position_name)
        .field("position_marker_colour", self.position_marker_colour)
        .field("show_position_name", self.show_position_name)
        .field("font_family", self.font_family)
        .field("font_size", self.font_size)
        .field("font_colour", self.font_colour)
        .field("font_weight", self.font_weight)
        .field("font_style", self.font_style)
        .field("text_decoration", self.text_decoration)
        .field("text_alignment", self.text_alignment)
        .field("text_wrapping", self.text_wrapping)
        .field("text", self.text);
}

}  // namespace

void placement_item_state::write_json(json_writer& out) const
{
    // *this is const in this method, so the writer is given read-only members.
    members(*this, out);
}

void placement_item_state::read_json(json_reader& in)
{
    // Here the reader gets modifiable references and can fill this object's members in place.
    members(*this, in);
}

}  // namespace Skorvan::PlacementSurface
