#pragma once

#include "model/merge_criteria.h"
#include "model/merge_data.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan::DataModels {

// One record of a record-driven document, and the engine that lays records out into pages:
//
//     merge_record_data::sort(records, sort_keys);          // group keys first among the sort keys
//     auto groups = merge_record_data::group(records, group_keys);
//     auto pages = merge_record_data::create_pages(group_keys, groups, 10);
//
// Every record holds an entry under every key's name (the entry may hold no value); a missing
// entry throws std::out_of_range to the caller.
class merge_record_data : public merge_data {
public:
    using record_list = std::vector<std::shared_ptr<merge_record_data>>;
    using group_list = std::vector<record_list>;
    using page_list = std::vector<std::shared_ptr<merge_page_data>>;

    explicit merge_record_data(std::shared_ptr<merge_values> values) : merge_data(std::move(values)) {}

    class sort_comparer {
    public:
        explicit sort_comparer(const std::vector<merge_sort_criterion>& sort_criteria) : sort_criteria(sort_criteria) {}

        // Negative when x sorts before y, 0 together, positive after. A record without a value
        // sorts first in either direction.
        std::int32_t Compare(const merge_record_data& x, const merge_record_data& y) const;

    private:
        const std::vector<merge_sort_criterion>& sort_criteria;
    };

    // Stable: records that compare equal keep their order. On a missing entry the list is left
    // as it was.
    static void sort(record_list& records, const std::vector<merge_sort_criterion>& sort_criteria);
    // Runs of consecutive records whose values under every group key read the same.
    static group_list group(const record_list& sorted_records, const std::vector<merge_group_criterion>& group_criteria);
    // Pages of at most records_per_page records (below 1 counts as 1), each carrying PAGE_INDEX,
    // PAGE_NUMBER, PAGE_GROUP_INDEX, PAGE_GROUP_NUMBER, PAGE_GROUP_TOTAL and GROUP_INDEX_<level>.
    static page_list create_pages(const std::vector<merge_group_criterion>& group_criteria, const group_list& groups,
                                  std::int32_t records_per_page);

private:
    const std::shared_ptr<const merge_value>& value_under(const std::string& name) const { return values->at(name); }
};

}  // namespace Skorvan::DataModels
