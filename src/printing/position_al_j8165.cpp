/*
 * Writes a position's name and the show description into the label's two named text blocks.
 */
#include "printing/position_al_j8165.h"

namespace Skorvan {

void position_al_j8165::set_data(const DataModels::position& position, const std::string& show_description)
{
    set_text("position_name", position.position_name());
    set_text("show_description", show_description);
}

}  // namespace Skorvan
