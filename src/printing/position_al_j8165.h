#pragma once

#include "model/position.h"
#include "printing/label_text_content.h"

#include <array>
#include <string>
#include <string_view>

namespace Skorvan {

// A position label (Avery J8165): the firing position's name, with the show.
class position_al_j8165 final : public label_text_content {
public:
    static constexpr std::array<std::string_view, 2> block_names{"show_description", "position_name"};

    explicit position_al_j8165(label_text_view_factory& elements) : label_text_content(elements, block_names) {}

    void set_data(const DataModels::position& position, const std::string& show_description);
};

}  // namespace Skorvan
