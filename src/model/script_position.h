#pragma once

#include <cstdint>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

class position;

// A firing position as a script stores it.
struct script_position {
    std::string position_name;
    // The position's own wiring group, empty when it has none (not the derived wiring group).
    std::string wiring_group_custom;
    std::uint32_t safety_group_assignments = 0;
    double height = 0.0;

    script_position() = default;
    explicit script_position(const position& p);

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
