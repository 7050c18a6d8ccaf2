#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// A safety group as a file stores it: the name it showed when the file was written, then its
// number. A fire file's name may be null; a script's is always a text.
template <class Name>
struct stored_safety_group_item {
    Name group_name = std::string();
    std::int32_t group_number = 0;

    stored_safety_group_item() = default;
    stored_safety_group_item(Name name, std::int32_t number) : group_name(std::move(name)), group_number(number) {}

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);

    friend bool operator==(const stored_safety_group_item&, const stored_safety_group_item&) = default;
};

extern template struct stored_safety_group_item<std::string>;
extern template struct stored_safety_group_item<std::optional<std::string>>;

}  // namespace Skorvan::DataModels
