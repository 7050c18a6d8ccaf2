#pragma once

#include "model/bindable.h"
#include "model/cue.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Skorvan::DataModels {

// One row of the mortar pick list: how many mortars of one calibre at one angle one position needs.
class mortar_pick_list_item : public bindable {
public:
    mortar_pick_list_item() = default;

    const std::string& position_name() const { return position_name_; }
    double calibre() const { return calibre_; }
    double angle() const { return angle_; }  // degrees
    bool using_descriptive_angles() const { return using_descriptive_angles_; }
    std::int32_t quantity() const { return quantity_; }

    void set_position_name(std::string value) { set_property(position_name_, std::move(value), "position_name"); }
    void set_calibre(double value) { set_property(calibre_, value, "calibre"); }
    void set_angle(double value) { set_property(angle_, value, "angle"); }
    // Announces "using_descriptive_angles" and then "descriptive_angle".
    void set_using_descriptive_angles(bool value);
    void set_quantity(std::int32_t value) { set_property(quantity_, value, "quantity"); }

    std::string descriptive_angle() const;

    // The first row with the cue's position name, its material's calibre and exactly its angle.
    static std::shared_ptr<mortar_pick_list_item> mortar_pick_list_item_find(
        std::span<const std::shared_ptr<mortar_pick_list_item>> items, const cue& wanted);

private:
    std::string position_name_;
    double calibre_ = 0.0;
    double angle_ = 0.0;
    bool using_descriptive_angles_ = false;
    std::int32_t quantity_ = 0;
};

}  // namespace Skorvan::DataModels
