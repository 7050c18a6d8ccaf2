#pragma once

// The pick list's gross and net explosive weights per material classification, with a total row,
// as the classification weights grid shows them. It follows every change of the pick list from
// its construction until it ends.

#include "model/classification_weight.h"
#include "model/event.h"
#include "model/observable_collection.h"
#include "model/pick_list_item.h"

namespace Skorvan {

class classification_weights {
public:
    explicit classification_weights(observable_collection<DataModels::pick_list_item>& pick_list);
    classification_weights(const classification_weights&) = delete;
    classification_weights& operator=(const classification_weights&) = delete;
    // Stops following the pick list first, so a list that outlives the weights recomputes nothing.
    ~classification_weights();

    observable_collection<DataModels::classification_weight> class_weights;
    observable_collection<DataModels::pick_list_item>& pick_list;

private:
    void pick_list_changed();

    subscription pick_list_hook_;
};

}  // namespace Skorvan
