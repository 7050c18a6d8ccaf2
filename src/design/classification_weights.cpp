/*
 * Sums the pick list's weights per classification and rebuilds the whole result on each change
 * instead of adjusting it. A change arrives through the subscription and recomputes at once, or
 * only sets stale_ while a hold is alive. The end of the last hold then makes up for all held
 * changes in one pass.
 */
#include "design/classification_weights.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

using DataModels::classification_weight;

// Only subscribes: class_weights stays empty until the pick list first changes.
classification_weights::classification_weights(observable_collection<DataModels::pick_list_item>& pick_list)
    : pick_list(pick_list),
      pick_list_hook_(pick_list.CollectionChanged.subscribe(
          [this](const auto&, const collection_changed_args<DataModels::pick_list_item>&) { pick_list_changed(); }))
{
}

classification_weights::~classification_weights() { pick_list_hook_.reset(); }

void classification_weights::pick_list_changed()
{
    if (holds_ > 0) {
        stale_ = true;
        return;
    }
    recompute();
}

void classification_weights::hold_ended()
{
    // Holds can overlap, so only the last one to end recomputes, and only if something changed.
    if (--holds_ == 0 && stale_) {
        stale_ = false;
        recompute();
    }
}

// One row per classification in the order first met (letter case tells classifications apart),
// then "ALL" with the totals. The rows are filled before they are listed, so the list announces
// one reset and one addition per row.
void classification_weights::recompute()
{
    std::vector<std::shared_ptr<classification_weight>> rows;
    double gross_total = 0.0;
    double net_total = 0.0;
    for (const auto& row : pick_list) {
        // Rows without a material have no weight to add.
        if (!row || !row->material()) {
            continue;
        }
        const auto& material = *row->material();
        const double quantity = static_cast<double>(row->quantity());
        // Weights are per unit: quantity 3 at 2.5 adds 7.5.
        const double gross = quantity * material.gross_weight();
        const double net = quantity * material.net_explosive_weight();
        const std::string classification = material.classification().value_or(std::string());
        auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& weight) { return weight->classification() == classification; });
        if (found == rows.end()) {
            auto weight = std::make_shared<classification_weight>();
            weight->set_classification(classification);
            rows.push_back(std::move(weight));
            // push_back may have moved the storage, so the iterator is taken anew.
            found = rows.end() - 1;
        }
        (*found)->set_gross_weight((*found)->gross_weight() + gross);
        (*found)->set_net_explosive_weight((*found)->net_explosive_weight() + net);
        gross_total += gross;
        net_total += net;
    }
    auto all = std::make_shared<classification_weight>();
    all->set_classification("ALL");
    all->set_gross_weight(gross_total);
    all->set_net_explosive_weight(net_total);
    // Added even for an empty pick list, which gives a single "ALL" row with zeros.
    rows.push_back(std::move(all));

    class_weights.clear();
    for (auto& row : rows) {
        class_weights.add(std::move(row));
    }
}

}  // namespace Skorvan
