#pragma once

// The rules behind the sequence editor's pick-and-drop lists, the suggestion lists of the
// position and wiring-group boxes, and the pick lists the page derives from its cues. Free
// functions over the show model, so they are tested without a page.
//
//     auto names = position_suggestions_get(positions.items(), "12");  // "P12", "p12", "Bay 12"
//     remove_selected_rows(sequence_materials, {2, 3, 5});            // the others keep their order
//     const pick_lists built = pick_lists_build(cues.items(), false);

#include "model/cue.h"
#include "model/mortar_pick_list_item.h"
#include "model/observable_collection.h"
#include "model/pick_list_item.h"
#include "model/position.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan {

// The names of the positions that contain `text` ignoring case, each name once (names are told
// apart case-sensitively, so "P12" and "p12" are both listed), in list order. Empty `text`: every
// name.
std::vector<std::string> position_suggestions_get(std::span<const std::shared_ptr<DataModels::position>> positions,
                                                  std::string_view text);

// The positions' custom wiring groups that contain `text` ignoring case, each once, in list order;
// the empty group is one of them when a position has none.
std::vector<std::string> wiring_group_suggestions_get(std::span<const std::shared_ptr<DataModels::position>> positions,
                                                      std::string_view text);

// Removes exactly the entries at the selected rows (any order, repeats and rows past the end
// ignored); the others keep their order.
template <class T>
void remove_selected_rows(observable_collection<T>& list, std::vector<std::size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::size_t removed = 0;
    for (const std::size_t row : rows) {
        if (row >= list.size() + removed) {
            break;
        }
        // Each earlier removal moved this entry one place up.
        list.remove_at(row - removed);
        ++removed;
    }
}

// What the cues consume: one pick-list row per material (by guid, in the order first fired),
// one mortar row per position name, calibre and angle, and the price of everything fired.
struct pick_lists {
    std::vector<std::shared_ptr<DataModels::pick_list_item>> picks;
    std::vector<std::shared_ptr<DataModels::mortar_pick_list_item>> mortars;
    double total_price = 0.0;
};

// New rows with their final quantities; mortar rows take `using_descriptive_angles`. A cue
// without a material consumes nothing; a material without mortars needs no mortar row.
pick_lists pick_lists_build(std::span<const std::shared_ptr<DataModels::cue>> cues, bool using_descriptive_angles);

}  // namespace Skorvan
