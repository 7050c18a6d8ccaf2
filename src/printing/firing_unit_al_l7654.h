#pragma once

#include "model/wiring_firing_unit.h"
#include "printing/label_text_content.h"

#include <array>
#include <string>
#include <string_view>

namespace Skorvan {

// A firing-unit label (Avery L7654): the unit's model, address and wiring group, with the show.
class firing_unit_al_l7654 final : public label_text_content {
public:
    static constexpr std::array<std::string_view, 4> block_names{"show_description", "model", "firing_address",
                                                                 "position"};

    explicit firing_unit_al_l7654(label_text_view_factory& elements) : label_text_content(elements, block_names) {}

    void set_data(const DataModels::wiring_firing_unit& unit, const std::string& show_description);
};

}  // namespace Skorvan
