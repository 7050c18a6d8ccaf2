#pragma once

#include <cstdint>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

class position_safety_group_item;

// One of the script's position safety groups as stored: the name it shows, then its number.
struct script_safety_group_item {
    std::string group_name;
    std::int32_t group_number = 0;

    script_safety_group_item() = default;
    // A group without a name of its own is stored under the name it shows.
    explicit script_safety_group_item(const position_safety_group_item& group);

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
