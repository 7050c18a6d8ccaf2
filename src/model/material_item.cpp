/*
 * Holds the behaviour of a material record that goes beyond plain accessors: copying, announcing
 * media and colour changes, and turning the colours and searchable fields into brushes and text.
 * Both constructors finish by subscribing the new object to its own media list, so edits made
 * through media() reach the material's listeners. Copying moves values across field by field,
 * while the subscription stays personal to each object. The brush and text methods compute their
 * result afresh from the stored fields on each call.
 */
#include "model/material_item.h"

#include "model/number_formatter.h"

#include <cstdio>

namespace Skorvan::DataModels {

material_item::material_item()
{
    hook_media();
}

// The members start with their defaults and are then filled by the assignment operator, so the
// field list is kept in one place. The hook comes last, so this object's own subscription is not
// yet in place while the media list is being filled.
material_item::material_item(const material_item& other) : bindable(other)
{
    *this = other;
    hook_media();
}

// Writes the fields directly instead of through the setters, so set_property is not run for them.
// A field added to the class must be added here too, or copies silently keep its default.
// media_hook_ is left out because its callback captures the material that made it.
material_item& material_item::operator=(const material_item& other)
{
    if (this == &other) {
        return *this;
    }
    guid_ = other.guid_;
    part_number_ = other.part_number_;
    type_ = other.type_;
    classification_ = other.classification_;
    description_ = other.description_;
    label_description_ = other.label_description_;
    unit_price_ = other.unit_price_;
    gross_weight_ = other.gross_weight_;
    net_explosive_weight_ = other.net_explosive_weight_;
    projectile_mass_ = other.projectile_mass_;
    projectile_diameter_ = other.projectile_diameter_;
    burst_diameter_ = other.burst_diameter_;
    muzzle_velocity_ = other.muzzle_velocity_;
    calibre_ = other.calibre_;
    shots_ = other.shots_;
    lift_time_ = other.lift_time_;
    duration_ = other.duration_;
    safety_group_assignments_ = other.safety_group_assignments_;
    media_ = other.media_;
    manuf_ = other.manuf_;
    manuf_part_number_ = other.manuf_part_number_;
    supplier_ = other.supplier_;
    supplier_part_number_ = other.supplier_part_number_;
    mortar_count_ = other.mortar_count_;
    predominant_colours_ = other.predominant_colours_;
    stock_link_ = other.stock_link_;
    stock_link_id_ = other.stock_link_id_;
    stock_level_ = other.stock_level_;
    stock_link_last_updated_ = other.stock_link_last_updated_;
    stock_location_ = other.stock_location_;
    is_switch_ = other.is_switch_;
    return *this;
}

// Callers edit the list through media() without passing a setter, so this subscription is what
// turns such edits into a property change.
void material_item::hook_media()
{
    // The list is the material's own member, so it cannot announce after the material is gone.
    media_hook_ = media_.CollectionChanged.subscribe(
        [this](const observable_text_list&, const observable_text_list::change&) { OnPropertyChanged("media"); });
}

void material_item::set_predominant_colours(const std::vector<std::uint32_t>& colours)
{
    // Besides sparing listeners a needless announcement, this return covers a caller passing this
    // material's own list, which the clear below would otherwise empty before it is copied.
    if (colours == predominant_colours_) {
        return;
    }
    // The stored list object is kept; only its values change.
    predominant_colours_.clear();
    predominant_colours_.insert(predominant_colours_.end(), colours.begin(), colours.end());
    OnPropertyChanged("predominant_colours_brush");
}

colour_brush material_item::predominant_colours_brush() const
{
    colour_brush brush;
    if (predominant_colours_.empty()) {
        return brush;  // solid white
    }
    brush.brush_kind = colour_brush::kind::horizontal_linear_gradient;
    const double count = static_cast<double>(predominant_colours_.size());
    // Two stops per colour, at the start and end of its band. Three colours give offsets 0 and
    // 1/3, 1/3 and 2/3, 2/3 and 1; neighbours share an offset, which makes the edge hard. The
    // count is a double because integer division would cut the fractions to 0.
    for (std::size_t i = 0; i < predominant_colours_.size(); ++i) {
        brush.stops.push_back({predominant_colours_[i], static_cast<double>(i) / count});
        brush.stops.push_back({predominant_colours_[i], static_cast<double>(i + 1) / count});
    }
    return brush;
}

std::string material_item::predominant_colours_string() const
{
    if (predominant_colours_.empty()) {
        return "#FFFFFFFF";
    }
    std::string text;
    for (const std::uint32_t argb : predominant_colours_) {
        // Room for "#", eight hex digits and the terminating null. Leading zeros are kept, so
        // 0x00FF0000 becomes "#00FF0000".
        char buffer[10];
        std::snprintf(buffer, sizeof buffer, "#%08X", static_cast<unsigned>(argb));
        text += buffer;
    }
    return text;
}

std::string material_item::ToFilterString() const
{
    // An absent text adds nothing, just like an empty one.
    const auto text = [](const nullable_text& value) { return value.value_or(std::string()); };
    const number_formatter formatter = number_formatter::current();
    return text(part_number_) + text(type_) + text(classification_) + text(description_) +
           formatter.general(gross_weight_) + formatter.general(net_explosive_weight_) + formatter.general(calibre_) +
           formatter.general(shots_) + formatter.general(lift_time_) + formatter.general(duration_) + text(manuf_) +
           text(manuf_part_number_) + text(supplier_) + text(supplier_part_number_);
}

}  // namespace Skorvan::DataModels
