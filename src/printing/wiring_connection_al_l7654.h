#pragma once

#include "model/wiring_connection.h"
#include "printing/label_text_content.h"

#include <array>
#include <string_view>

namespace Skorvan {

// A wiring label (Avery L7654): what is wired where, for one connection of the wiring plan.
class wiring_connection_al_l7654 final : public label_text_content {
public:
    static constexpr std::array<std::string_view, 9> block_names{
        "material_part_number", "material_label_description", "type", "calibre", "shots",
        "cue_terminal", "firing_address", "descriptive_angle", "position_name"};

    explicit wiring_connection_al_l7654(label_text_view_factory& elements) : label_text_content(elements, block_names) {}

    void set_data(const DataModels::wiring_connection& connection);
};

}  // namespace Skorvan
