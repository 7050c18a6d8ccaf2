#pragma once

#include "model/cue.h"
#include "printing/label_text_content.h"

#include <array>
#include <string>
#include <string_view>

namespace Skorvan {

// A material-positioning label (Avery J8165): which material goes to which position, with the
// show.
class material_position_al_j8165 final : public label_text_content {
public:
    static constexpr std::array<std::string_view, 8> block_names{
        "material_description", "show_description", "type", "calibre", "shots", "part_number",
        "material_label_description", "position_name"};

    explicit material_position_al_j8165(label_text_view_factory& elements) : label_text_content(elements, block_names)
    {
    }

    // A cue without a material or position leaves those texts empty.
    void set_data(const DataModels::cue& cue, const std::string& show_description);
};

}  // namespace Skorvan
