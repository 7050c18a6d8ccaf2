#include "design/classification_weights.h"

namespace Skorvan {

classification_weights::classification_weights(observable_collection<DataModels::pick_list_item>& pick_list)
    : pick_list(pick_list),
      pick_list_hook_(pick_list.CollectionChanged.subscribe(
          [this](const auto&, const collection_changed_args<DataModels::pick_list_item>&) { pick_list_changed(); }))
{
}

classification_weights::~classification_weights() { pick_list_hook_.reset(); }

// The rows are rebuilt here once the pick list's rebuild joins the page; until then they stay.
void classification_weights::pick_list_changed() {}

}  // namespace Skorvan
