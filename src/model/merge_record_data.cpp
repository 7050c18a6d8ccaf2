/*
 * Orders records, cuts the ordered list into groups and cuts each group into numbered pages. The
 * three static steps hand plain lists to one another and share no state; records are passed on by
 * pointer, so pages refer to the caller's own records. group only compares neighbours, so equal
 * keys that sorting has not brought together end up in separate groups.
 */
#include "model/merge_record_data.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Skorvan::DataModels {

namespace {

std::shared_ptr<merge_values> numbering(std::size_t page_index, std::size_t page_in_group, std::size_t group_total)
{
    // Numbers are stored as values, not as text, so a tag can still give them a format, as in
    // "[[PAGE_NUMBER:N0]]".
    auto number = [](std::size_t n) { return std::make_shared<number_merge_value>(static_cast<double>(n)); };
    return std::make_shared<merge_values>(merge_values{
        {"PAGE_INDEX", number(page_index)},
        {"PAGE_NUMBER", number(page_index + 1)},
        {"PAGE_GROUP_INDEX", number(page_in_group)},
        {"PAGE_GROUP_NUMBER", number(page_in_group + 1)},
        {"PAGE_GROUP_TOTAL", number(group_total)},
    });
}

}  // namespace

// The first criterion that tells the two records apart decides; later ones only break ties.
std::int32_t merge_record_data::sort_comparer::Compare(const merge_record_data& x, const merge_record_data& y) const
{
    for (const merge_sort_criterion& criterion : sort_criteria) {
        const auto& a = x.value_under(criterion.value_name);
        const auto& b = y.value_under(criterion.value_name);
        if (!a && !b) {
            continue;
        }
        if (!a || !b) {
            // Returned without passing through compare_to, which is where the direction is
            // applied; this keeps records without a value in front for descending criteria as
            // well.
            return a ? 1 : -1;
        }
        if (const std::int32_t order = a->compare_to(*b, criterion); order != 0) {
            return order;
        }
    }
    return 0;
}

void merge_record_data::sort(record_list& records, const std::vector<merge_sort_criterion>& sort_criteria)
{
    // A merge sort: NaN numbers compare equal with everything, which breaks the strict weak order
    // an introspective sort relies on not to run past the list's ends.
    // The copy is sorted so that a missing entry, which throws from inside the sort, leaves the
    // caller's list as it was rather than with records moved out of it.
    const sort_comparer comparer(sort_criteria);
    record_list sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& x, const auto& y) {
        return comparer.Compare(*x, *y) < 0;
    });
    records = std::move(sorted);
}

// Compares each record with the key taken from the record that opened the current group, and opens
// a new group on a mismatch. An empty list gives no groups; with no criteria all records fall into
// one.
merge_record_data::group_list merge_record_data::group(const record_list& sorted_records,
                                                       const std::vector<merge_group_criterion>& group_criteria)
{
    group_list result;
    if (sorted_records.empty()) {
        return result;
    }
    merge_values key;
    auto fill_key = [&](const merge_record_data& record) {
        key.clear();
        for (const merge_group_criterion& criterion : group_criteria) {
            if (const auto& value = record.value_under(criterion.value_name)) {
                // emplace does not overwrite, so a false result reveals a name given twice among
                // the criteria. A missing value is left out of the key.
                if (!key.emplace(criterion.value_name, value).second) {
                    throw std::invalid_argument("merge group keys repeat the name " + criterion.value_name);
                }
            }
        }
    };
    auto same_group = [&](const merge_record_data& record) {
        for (const merge_group_criterion& criterion : group_criteria) {
            const auto& value = record.value_under(criterion.value_name);
            const auto held = key.find(criterion.value_name);
            // Values match by their text for empty options, not by compare_to: the numbers 0.3 and
            // 0.1 + 0.2 both read "0.3" and share a group, although sorting tells them apart.
            if (!value || held == key.end() || value->get_value("") != held->second->get_value("")) {
                return false;
            }
        }
        return true;
    };
    fill_key(*sorted_records.front());
    result.emplace_back();
    for (const auto& record : sorted_records) {
        if (!same_group(*record)) {
            fill_key(*record);
            result.emplace_back();
        }
        result.back().push_back(record);
    }
    return result;
}

merge_record_data::page_list merge_record_data::create_pages(const std::vector<merge_group_criterion>& group_criteria,
                                                             const group_list& groups, std::int32_t records_per_page)
{
    // Raised to 1 before the cast: 0 would divide by zero below, and a negative count would become
    // a huge unsigned one.
    const std::size_t per_page = static_cast<std::size_t>(std::max<std::int32_t>(records_per_page, 1));
    page_list pages;
    for (const record_list& group : groups) {
        // Rounds up: 25 records at 10 a page give 34 / 10 = 3 pages, the last holding records 20
        // to 24. An empty group gives 0 pages, so group.front() is not reached for it.
        const std::size_t group_total = (group.size() + per_page - 1) / per_page;
        for (std::size_t page_in_group = 0; page_in_group < group_total; ++page_in_group) {
            const auto first = group.begin() + static_cast<std::ptrdiff_t>(page_in_group * per_page);
            const auto last = group.begin() + static_cast<std::ptrdiff_t>(std::min(group.size(), (page_in_group + 1) * per_page));
            // pages.size() is read before the page is added, which makes it the zero-based index
            // across all groups.
            auto values = numbering(pages.size(), page_in_group, group_total);
            for (std::size_t level = 0; level < group_criteria.size(); ++level) {
                const auto& value = group.front()->value_under(group_criteria[level].value_name);
                // The empty text makes the tag disappear from the output; an entry without a value
                // would be passed over and leave the tag to other sources or as written.
                values->insert_or_assign("GROUP_INDEX_" + std::to_string(level),
                                         value ? value : std::make_shared<text_merge_value>(std::string()));
            }
            pages.push_back(std::make_shared<merge_page_data>(std::move(values), record_list(first, last)));
        }
    }
    return pages;
}

}  // namespace Skorvan::DataModels
