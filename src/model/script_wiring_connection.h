#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

class wiring_connection;

// One wired cue as a script stores it. The script-level flag restores the connection's
// descriptive-angle setting, so it is not stored here.
struct script_wiring_connection {
    std::optional<std::string> wiring_group;
    std::optional<std::string> position_name;
    double angle = 0.0;
    std::optional<std::string> material_guid;
    std::optional<std::string> material_part_number;
    double material_calibre = 0.0;
    double material_shots = 0.0;
    std::optional<std::string> material_type;
    std::optional<std::string> material_description;
    std::optional<std::string> material_label_description;
    // Widened from the connection's unsigned 16-bit address.
    std::int32_t firing_address = 0;
    std::int32_t cue_terminal = 0;
    bool printed = false;

    script_wiring_connection() = default;
    explicit script_wiring_connection(const wiring_connection& w);

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
