#pragma once

#include "model/bindable.h"
#include "model/cue.h"
#include "model/material_item.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan::DataModels {

namespace wiring_detail {
inline std::string saved_text(const std::string& text) { return text; }
inline std::string saved_text(const std::optional<std::string>& text) { return text.value_or(std::string()); }
}  // namespace wiring_detail

// One wired cue: which firing unit output fires it. It copies what identifies its cue, so that
// after the show changes it can be matched against freshly generated cues by exact values.
class wiring_connection : public bindable {
public:
    wiring_connection() = default;

    // Rebuilds a saved connection; the saved firing address keeps its low 16 bits.
    template <class saved_connection>
    wiring_connection(const saved_connection& saved, bool using_descriptive_angles)
    {
        set_using_descriptive_angles(using_descriptive_angles);
        set_wiring_group(wiring_detail::saved_text(saved.wiring_group));
        set_position_name(wiring_detail::saved_text(saved.position_name));
        set_angle(saved.angle);
        set_material_part_number(saved.material_part_number);
        set_material_guid(saved.material_guid);
        set_material_calibre(saved.material_calibre);
        set_material_shots(saved.material_shots);
        set_material_type(saved.material_type);
        set_material_description(saved.material_description);
        set_material_label_description(saved.material_label_description);
        set_firing_address(static_cast<std::uint16_t>(saved.firing_address));
        set_cue_terminal(saved.cue_terminal);
        set_printed(saved.printed);
    }

    const std::string& position_name() const { return position_name_; }
    const std::string& wiring_group() const { return wiring_group_; }
    double angle() const { return angle_; }  // degrees
    bool using_descriptive_angles() const { return using_descriptive_angles_; }
    double material_calibre() const { return material_calibre_; }
    double material_shots() const { return material_shots_; }
    const nullable_text& material_type() const { return material_type_; }
    const nullable_text& material_description() const { return material_description_; }
    const nullable_text& material_label_description() const { return material_label_description_; }
    const nullable_text& material_part_number() const { return material_part_number_; }
    const nullable_text& material_guid() const { return material_guid_; }
    std::uint16_t firing_address() const { return firing_address_; }  // 0-based
    std::int32_t cue_terminal() const { return cue_terminal_; }       // 0-based
    bool printed() const { return printed_; }

    void set_position_name(std::string value) { set_property(position_name_, std::move(value), "position_name"); }
    void set_wiring_group(std::string value) { set_property(wiring_group_, std::move(value), "wiring_group"); }
    void set_angle(double value) { set_property(angle_, value, "angle"); }
    void set_using_descriptive_angles(bool value);
    void set_material_calibre(double value) { set_property(material_calibre_, value, "material_calibre"); }
    void set_material_shots(double value) { set_property(material_shots_, value, "material_shots"); }
    void set_material_type(nullable_text value) { set_property(material_type_, std::move(value), "material_type"); }
    void set_material_description(nullable_text value)
    {
        set_property(material_description_, std::move(value), "material_description");
    }
    void set_material_label_description(nullable_text value)
    {
        set_property(material_label_description_, std::move(value), "material_label_description");
    }
    void set_material_part_number(nullable_text value)
    {
        set_property(material_part_number_, std::move(value), "material_part_number");
    }
    void set_material_guid(nullable_text value) { set_property(material_guid_, std::move(value), "material_guid"); }
    void set_firing_address(std::uint16_t value);
    void set_cue_terminal(std::int32_t value);
    // Also announces "printed_state", so the printed column follows at once.
    void set_printed(bool value);

    // Shown 1-based; the address wraps in 16 bits like the unit address it is.
    std::uint16_t firing_address_display() const { return static_cast<std::uint16_t>(firing_address_ + 1U); }
    std::int32_t cue_terminal_display() const;
    std::string printed_state() const { return printed_ ? "YES" : "NO"; }
    std::string descriptive_angle() const;

    // True when the cue is the one this connection was made for: same wiring group, exactly the
    // same angle, same position name and the same material data, compared exactly.
    bool matches(const cue& candidate) const;

private:
    std::string position_name_;
    std::string wiring_group_;
    double angle_ = 0.0;
    bool using_descriptive_angles_ = false;
    double material_calibre_ = 0.0;
    double material_shots_ = 0.0;
    nullable_text material_type_{std::string()};
    nullable_text material_description_{std::string()};
    nullable_text material_label_description_{std::string()};
    nullable_text material_part_number_{std::string()};
    nullable_text material_guid_{std::string()};
    std::uint16_t firing_address_ = 0;
    std::int32_t cue_terminal_ = 0;
    bool printed_ = false;
};

}  // namespace Skorvan::DataModels
