#pragma once

// The pick list's gross and net explosive weights per material classification, with a total row,
// as the classification weights grid shows them. It follows every change of the pick list from
// its construction until it ends; a rebuild of the whole pick list holds it back and has it
// recomputed once at the end.
//
//     {
//         auto quiet = weights.hold_back();
//         pick_list.clear();
//         ... add 500 rows ...
//     }   // the weights are computed here, once

#include "model/classification_weight.h"
#include "model/event.h"
#include "model/observable_collection.h"
#include "model/pick_list_item.h"

#include <utility>

namespace Skorvan {

class classification_weights {
public:
    // While it lives the weights ignore the pick list; its end recomputes them once when the list
    // changed meanwhile. Move-only; ending twice is harmless. It must end before the weights do.
    class hold {
    public:
        hold() = default;
        explicit hold(classification_weights& weights) : weights_(&weights) { ++weights.holds_; }
        hold(const hold&) = delete;
        hold& operator=(const hold&) = delete;
        hold(hold&& other) noexcept : weights_(std::exchange(other.weights_, nullptr)) {}
        hold& operator=(hold&& other) noexcept
        {
            if (this != &other) {
                release();
                weights_ = std::exchange(other.weights_, nullptr);
            }
            return *this;
        }
        ~hold() { release(); }

        void release()
        {
            if (auto* weights = std::exchange(weights_, nullptr)) {
                weights->hold_ended();
            }
        }

    private:
        classification_weights* weights_ = nullptr;
    };

    explicit classification_weights(observable_collection<DataModels::pick_list_item>& pick_list);
    classification_weights(const classification_weights&) = delete;
    classification_weights& operator=(const classification_weights&) = delete;
    // Stops following the pick list first, so a list that outlives the weights recomputes nothing.
    ~classification_weights();

    [[nodiscard]] hold hold_back() { return hold(*this); }

    observable_collection<DataModels::classification_weight> class_weights;
    observable_collection<DataModels::pick_list_item>& pick_list;

private:
    void pick_list_changed();
    void hold_ended();
    void recompute();

    int holds_ = 0;
    bool stale_ = false;  // the pick list changed while held back
    subscription pick_list_hook_;
};

}  // namespace Skorvan
