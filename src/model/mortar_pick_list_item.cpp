/*
 * Keeps a pick list row's angle text in step with its display flag, and finds the row that matches
 * a cue.
 */
#include "model/mortar_pick_list_item.h"

#include "model/angle_helper.h"
#include "model/number_formatter.h"

namespace Skorvan::DataModels {

void mortar_pick_list_item::set_using_descriptive_angles(bool value)
{
    if (set_property(using_descriptive_angles_, value, "using_descriptive_angles")) {
        // The angle text is computed from the flag and has no setter of its own to announce it.
        OnPropertyChanged("descriptive_angle");
    }
}

std::string mortar_pick_list_item::descriptive_angle() const
{
    return using_descriptive_angles_ ? angle_helper::descriptive_angle(angle_) : general_number_text(angle_);
}

std::shared_ptr<mortar_pick_list_item> mortar_pick_list_item::mortar_pick_list_item_find(
    std::span<const std::shared_ptr<mortar_pick_list_item>> items, const cue& wanted)
{
    // A cue lacking either part matches no row.
    if (!wanted.position() || !wanted.material()) {
        return nullptr;
    }
    for (const auto& item : items) {
        // Null rows are skipped. Calibre and angle are compared exactly, without tolerance.
        if (item && item->position_name() == wanted.position()->position_name() &&
            item->calibre() == wanted.material()->calibre() && item->angle() == wanted.angle()) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace Skorvan::DataModels
