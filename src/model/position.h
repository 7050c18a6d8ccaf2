#pragma once

#include "model/bindable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::DataModels {

// A firing position of the script.
class position : public bindable {
public:
    position() = default;

    // Rebuilds a position from its saved record (any record with the four saved members).
    template <class saved_position>
    explicit position(const saved_position& saved)
    {
        set_position_name(saved.position_name);
        set_wiring_group_custom(saved.wiring_group_custom);
        set_safety_group_assignments(saved.safety_group_assignments);
        set_height(saved.height);
    }

    const std::string& position_name() const { return position_name_; }
    // Empty when the position has no wiring group of its own.
    const std::string& wiring_group_custom() const { return wiring_group_custom_; }
    // Bit n set: the position belongs to position safety group n.
    std::uint32_t safety_group_assignments() const { return safety_group_assignments_; }
    double height() const { return height_; }

    void set_position_name(std::string value) { set_property(position_name_, std::move(value), "position_name"); }
    void set_wiring_group_custom(std::string value)
    {
        set_property(wiring_group_custom_, std::move(value), "wiring_group_custom");
    }
    void set_safety_group_assignments(std::uint32_t value)
    {
        set_property(safety_group_assignments_, value, "safety_group_assignments");
    }
    void set_height(double value) { set_property(height_, value, "height"); }

    // The custom wiring group, or the position's own name when it has none. Never announced.
    const std::string& wiring_group() const;
    const std::string& get_wiring_group() const { return wiring_group(); }

    // First position whose name equals `name` ignoring case, or none.
    static std::shared_ptr<position> find_position(std::span<const std::shared_ptr<position>> positions,
                                                   std::string_view name);
    // Every position whose custom wiring group equals `text` exactly, in list order.
    static std::vector<std::shared_ptr<position>> find_wiring_group_positions(
        std::span<const std::shared_ptr<position>> positions, std::string_view text);

private:
    std::string position_name_;
    std::string wiring_group_custom_;
    std::uint32_t safety_group_assignments_ = 0;
    double height_ = 0.0;
};

}  // namespace Skorvan::DataModels
