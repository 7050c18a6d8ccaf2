#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

class material_safety_group_item;
class position_safety_group_item;

// A named safety group as a fire file carries it: the name it showed when the file was made.
struct fire_file_safety_group_item {
    std::optional<std::string> group_name = std::string();
    std::int32_t group_number = 0;

    fire_file_safety_group_item() = default;
    fire_file_safety_group_item(std::optional<std::string> name, std::int32_t number)
        : group_name(std::move(name)), group_number(number)
    {
    }
    explicit fire_file_safety_group_item(const material_safety_group_item& group);
    explicit fire_file_safety_group_item(const position_safety_group_item& group);

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    friend bool operator==(const fire_file_safety_group_item&, const fire_file_safety_group_item&) = default;
};

}  // namespace Skorvan::DataModels
