#pragma once

#include "model/bindable.h"
#include "model/colour_brush.h"
#include "model/observable_text_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::DataModels {

// A text that a stored record may leave absent; absent differs from empty.
using nullable_text = std::optional<std::string>;

// One entry of the materials database: a pyrotechnic item or a switched output. Cues, wiring
// connections and pick lists read it; every setter announces only its own name. A new material
// has empty texts, zero numbers, no safety groups, no media and no colours.
class material_item : public bindable {
public:
    material_item();
    material_item(const material_item& other);
    material_item& operator=(const material_item& other);
    ~material_item() override = default;

    const nullable_text& guid() const { return guid_; }  // identity of the material; scripts and fire files refer to it
    const nullable_text& part_number() const { return part_number_; }  // the user's part number
    const nullable_text& type() const { return type_; }  // kind of item, suggested from material_types_builtin
    const nullable_text& classification() const { return classification_; }  // hazard classification, suggested from classification_types_builtin
    const nullable_text& description() const { return description_; }  // long description
    const nullable_text& label_description() const { return label_description_; }  // short text for labels
    double unit_price() const { return unit_price_; }  // price of one item
    double gross_weight() const { return gross_weight_; }  // weight of one item
    double net_explosive_weight() const { return net_explosive_weight_; }  // explosive content of one item
    double projectile_mass() const { return projectile_mass_; }  // grams
    double projectile_diameter() const { return projectile_diameter_; }  // millimetres
    double burst_diameter() const { return burst_diameter_; }  // metres
    double muzzle_velocity() const { return muzzle_velocity_; }  // metres per second
    double calibre() const { return calibre_; }  // millimetres
    double shots() const { return shots_; }  // number of shots
    double lift_time() const { return lift_time_; }  // seconds from ignition to the effect
    double duration() const { return duration_; }  // seconds the effect lasts
    std::uint32_t safety_group_assignments() const { return safety_group_assignments_; }  // bit n set: member of material safety group n
    // Any change of the list's contents is announced as "media".
    observable_text_list& media() { return media_; }
    const observable_text_list& media() const { return media_; }
    const nullable_text& manuf() const { return manuf_; }  // manufacturer
    const nullable_text& manuf_part_number() const { return manuf_part_number_; }  // manufacturer's part number
    const nullable_text& supplier() const { return supplier_; }  // supplier
    const nullable_text& supplier_part_number() const { return supplier_part_number_; }  // supplier's part number
    std::int32_t mortar_count() const { return mortar_count_; }  // mortars the item needs
    // 32-bit ARGB colours of the effect, in the order the user gave them.
    const std::vector<std::uint32_t>& predominant_colours() const { return predominant_colours_; }
    const nullable_text& stock_link() const { return stock_link_; }  // where the stock level is fetched from
    const nullable_text& stock_link_id() const { return stock_link_id_; }  // the item's id at the stock link
    double stock_level() const { return stock_level_; }  // units in stock
    const nullable_text& stock_link_last_updated() const { return stock_link_last_updated_; }  // date text of the last stock update
    const nullable_text& stock_location() const { return stock_location_; }  // where the stock is kept
    bool is_switch() const { return is_switch_; }  // a switched output rather than a firing

    void set_guid(nullable_text value) { set_property(guid_, std::move(value), "guid"); }
    void set_part_number(nullable_text value) { set_property(part_number_, std::move(value), "part_number"); }
    void set_type(nullable_text value) { set_property(type_, std::move(value), "type"); }
    void set_classification(nullable_text value) { set_property(classification_, std::move(value), "classification"); }
    void set_description(nullable_text value) { set_property(description_, std::move(value), "description"); }
    void set_label_description(nullable_text value) { set_property(label_description_, std::move(value), "label_description"); }
    void set_unit_price(double value) { set_property(unit_price_, value, "unit_price"); }
    void set_gross_weight(double value) { set_property(gross_weight_, value, "gross_weight"); }
    void set_net_explosive_weight(double value) { set_property(net_explosive_weight_, value, "net_explosive_weight"); }
    void set_projectile_mass(double value) { set_property(projectile_mass_, value, "projectile_mass"); }
    void set_projectile_diameter(double value) { set_property(projectile_diameter_, value, "projectile_diameter"); }
    void set_burst_diameter(double value) { set_property(burst_diameter_, value, "burst_diameter"); }
    void set_muzzle_velocity(double value) { set_property(muzzle_velocity_, value, "muzzle_velocity"); }
    void set_calibre(double value) { set_property(calibre_, value, "calibre"); }
    void set_shots(double value) { set_property(shots_, value, "shots"); }
    void set_lift_time(double value) { set_property(lift_time_, value, "lift_time"); }
    void set_duration(double value) { set_property(duration_, value, "duration"); }
    void set_safety_group_assignments(std::uint32_t value) { set_property(safety_group_assignments_, value, "safety_group_assignments"); }
    void set_manuf(nullable_text value) { set_property(manuf_, std::move(value), "manuf"); }
    void set_manuf_part_number(nullable_text value) { set_property(manuf_part_number_, std::move(value), "manuf_part_number"); }
    void set_supplier(nullable_text value) { set_property(supplier_, std::move(value), "supplier"); }
    void set_supplier_part_number(nullable_text value) { set_property(supplier_part_number_, std::move(value), "supplier_part_number"); }
    void set_mortar_count(std::int32_t value) { set_property(mortar_count_, value, "mortar_count"); }
    // Announces "predominant_colours_brush" (not the list's own name) when the list differs.
    void set_predominant_colours(const std::vector<std::uint32_t>& colours);
    void set_stock_link(nullable_text value) { set_property(stock_link_, std::move(value), "stock_link"); }
    void set_stock_link_id(nullable_text value) { set_property(stock_link_id_, std::move(value), "stock_link_id"); }
    void set_stock_level(double value) { set_property(stock_level_, value, "stock_level"); }
    void set_stock_link_last_updated(nullable_text value) { set_property(stock_link_last_updated_, std::move(value), "stock_link_last_updated"); }
    void set_stock_location(nullable_text value) { set_property(stock_location_, std::move(value), "stock_location"); }
    void set_is_switch(bool value) { set_property(is_switch_, value, "is_switch"); }

    // Solid white without colours; otherwise n hard-edged bands of equal width, left to right.
    colour_brush predominant_colours_brush() const;
    // "#FFFFFFFF" without colours; otherwise "#AARRGGBB" for each colour, without separators.
    std::string predominant_colours_string() const;
    // The text the materials grid's filter searches.
    std::string ToFilterString() const;

private:
    void hook_media();

    nullable_text guid_{std::string()};
    nullable_text part_number_{std::string()};
    nullable_text type_{std::string()};
    nullable_text classification_{std::string()};
    nullable_text description_{std::string()};
    nullable_text label_description_{std::string()};
    double unit_price_ = 0.0;
    double gross_weight_ = 0.0;
    double net_explosive_weight_ = 0.0;
    double projectile_mass_ = 0.0;
    double projectile_diameter_ = 0.0;
    double burst_diameter_ = 0.0;
    double muzzle_velocity_ = 0.0;
    double calibre_ = 0.0;
    double shots_ = 0.0;
    double lift_time_ = 0.0;
    double duration_ = 0.0;
    std::uint32_t safety_group_assignments_ = 0;
    observable_text_list media_;
    nullable_text manuf_{std::string()};
    nullable_text manuf_part_number_{std::string()};
    nullable_text supplier_{std::string()};
    nullable_text supplier_part_number_{std::string()};
    std::int32_t mortar_count_ = 0;
    std::vector<std::uint32_t> predominant_colours_;
    nullable_text stock_link_{std::string()};
    nullable_text stock_link_id_{std::string()};
    double stock_level_ = 0.0;
    nullable_text stock_link_last_updated_{std::string()};
    nullable_text stock_location_{std::string()};
    bool is_switch_ = false;
    subscription media_hook_;  // ends with the material
};

}  // namespace Skorvan::DataModels
