/*
 * Fills a label's text blocks from one cue and the show description; each name used here must
 * appear in block_names, since the view ignores others.
 */
#include "printing/material_position_al_j8165.h"

namespace Skorvan {

void material_position_al_j8165::set_data(const DataModels::cue& cue, const std::string& show_description)
{
    // Without a position the block is left untouched, not cleared, so use a new label for each
    // cue.
    if (const auto& position = cue.position()) {
        set_text("position_name", position->position_name());
    }
    if (const auto& material = cue.material()) {
        set_text("part_number", material->part_number());
        set_text("material_label_description", material->label_description());
        set_text("material_description", material->description());
        set_text("type", material->type());
        set_text("shots", number_text(material->shots()));
        set_text("calibre", calibre_text(material->calibre()));
    }
    set_text("show_description", show_description);
}

}  // namespace Skorvan
