#pragma once

// What a script page keeps of its print jobs between the print pipeline's callbacks: the rows of
// the report being paged (taken once, at the first page of a pagination, in the order its view
// shows them), the label job (its rows taken when its dialog was confirmed), the wiring
// connections a submitted wiring-label job marks printed, and the site plan's merge values.

#include "model/classification_weight.h"
#include "model/cue.h"
#include "model/merge_data.h"
#include "model/mortar_pick_list_item.h"
#include "model/pick_list_item.h"
#include "model/wiring_connection.h"
#include "model/wiring_firing_unit.h"
#include "printing/label_paging.h"
#include "printing/report_paging.h"

#include <memory>
#include <variant>
#include <vector>

namespace Skorvan {

struct script_page_print_job {
    template <class Row>
    using rows = std::vector<std::shared_ptr<Row>>;
    using report_rows = std::variant<std::monostate, rows<DataModels::wiring_connection>, rows<DataModels::pick_list_item>,
                                     rows<DataModels::wiring_firing_unit>, rows<DataModels::cue>,
                                     rows<DataModels::classification_weight>, rows<DataModels::mortar_pick_list_item>>;

    explicit script_page_print_job(debug_log& log) : reports(log) {}

    static std::size_t row_count(const report_rows& shown)
    {
        return std::visit(
            [](const auto& list) -> std::size_t {
                if constexpr (std::is_same_v<std::decay_t<decltype(list)>, std::monostate>) {
                    return 0;
                } else {
                    return list.size();
                }
            },
            shown);
    }

    report_paging reports;
    report_rows report_snapshot;
    // Made with the page's label views; none without them.
    std::unique_ptr<label_paging> labels;
    label_paging::content_maker label_content;
    rows<DataModels::wiring_connection> wiring_labels_rows;
    std::shared_ptr<DataModels::merge_document_data> document_merge;
};

}  // namespace Skorvan
