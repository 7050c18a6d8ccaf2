#pragma once

// collection_view<T>: what a grid of the script page shows of one observable_collection<T>: the
// items that pass a filter, in list order or sorted by one key (a number or a text) in one
// direction, ties kept in list order. The rows are computed here, not in the widgets, because
// print jobs and the cue count read them too.
//
//     collection_view<cue> cues(script_cue_list);
//     cues.sort_by_number("cue_time", [](const cue& c) { return c.cue_time(); }, SortDirection::Ascending);
//     auto hook = cues.ViewChanged.subscribe([](const auto& view, const view_change& change) { ... });
//     {
//         auto quiet = cues.defer_refresh();   // rows kept, nothing announced ...
//         add_ten_thousand_cues();
//     }                                         // ... one rebuild and one reset here
//
// A change of the list is followed row by row: an addition or removal is one insertion or removal
// (when the item passes the filter), and an item's own announcement (which the list passes on as
// a replacement of the item by itself) is a "row changed", or a move, a removal or an insertion
// when its place or its filter outcome changed. While any refresh_deferral lives the view keeps its
// rows and is silent; the release of the last one rebuilds once and announces a reset when
// anything changed meanwhile. Used on the UI thread.

#include "model/event.h"
#include "model/observable_collection.h"
#include "model/sort_direction.h"
#include "model/culture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {

enum class view_change_kind { reset, insert, remove, move, row_changed };

// Indices are rows of the view: `index` is where the row is now (insert, move, row changed) and
// `old_index` where it was (remove, move).
struct view_change {
    view_change_kind kind = view_change_kind::reset;
    std::size_t index = 0;
    std::size_t old_index = 0;

    bool operator==(const view_change&) const = default;
};

namespace detail {

// What a refresh_deferral holds on to: it may outlive its view.
struct view_deferrals {
    std::size_t count = 0;
    std::function<void()> last_released;
};

}  // namespace detail

// Holds a view's refresh back while it lives. Move-only; releasing twice is harmless.
class refresh_deferral {
public:
    refresh_deferral() = default;
    explicit refresh_deferral(const std::shared_ptr<detail::view_deferrals>& deferrals) : deferrals_(deferrals)
    {
        ++deferrals->count;
    }
    refresh_deferral(const refresh_deferral&) = delete;
    refresh_deferral& operator=(const refresh_deferral&) = delete;
    refresh_deferral(refresh_deferral&& other) noexcept : deferrals_(std::move(other.deferrals_)) {}
    refresh_deferral& operator=(refresh_deferral&& other) noexcept
    {
        if (this != &other) {
            release();
            deferrals_ = std::move(other.deferrals_);
        }
        return *this;
    }
    ~refresh_deferral() { release(); }

    bool active() const { return !deferrals_.expired(); }

    void release()
    {
        const auto deferrals = deferrals_.lock();
        deferrals_.reset();
        if (deferrals && --deferrals->count == 0 && deferrals->last_released) {
            deferrals->last_released();
        }
    }

private:
    std::weak_ptr<detail::view_deferrals> deferrals_;
};

// What a page does with any of its views, whatever they show.
class collection_view_base {
public:
    virtual ~collection_view_base() = default;

    virtual std::size_t count() const = 0;
    [[nodiscard]] virtual refresh_deferral defer_refresh() = 0;
    virtual void detach() = 0;
};

template <class T>
class collection_view final : public collection_view_base {
public:
    using item_ptr = std::shared_ptr<T>;
    using source_list = observable_collection<T>;
    using filter_predicate = std::function<bool(const T&)>;
    using number_key = std::function<double(const T&)>;
    using text_key = std::function<std::string(const T&)>;
    using view_changed_event = event<const collection_view&, const view_change&>;

    explicit collection_view(const source_list& source) : source_(&source)
    {
        deferrals_->last_released = [this] { deferral_ended(); };
        hook_ = source.CollectionChanged.subscribe(
            [this](const source_list&, const collection_changed_args<T>& change) { source_changed(change); });
        rebuild();
    }
    collection_view(const collection_view&) = delete;
    collection_view& operator=(const collection_view&) = delete;
    ~collection_view() override { deferrals_->last_released = nullptr; }

    view_changed_event ViewChanged;

    const std::vector<item_ptr>& rows() const { return rows_; }
    std::size_t count() const override { return rows_.size(); }
    const item_ptr& operator[](std::size_t row) const { return rows_[row]; }
    // The property name the rows are sorted by, or none.
    const std::optional<std::string>& sort_property() const { return sort_name_; }
    DataModels::SortDirection sort_direction() const { return direction_; }
    bool deferred() const { return deferrals_->count > 0; }

    // Each of these refreshes the view (later, while deferred).
    void set_filter(filter_predicate filter)
    {
        filter_ = std::move(filter);
        refresh();
    }
    void sort_by_number(std::string property_name, number_key key, DataModels::SortDirection direction)
    {
        set_sort(std::move(property_name), std::move(key), {}, nullptr, direction);
    }
    void sort_by_text(std::string property_name, text_key key, DataModels::SortDirection direction,
                      std::shared_ptr<const culture> order)
    {
        set_sort(std::move(property_name), {}, std::move(key), std::move(order), direction);
    }
    void clear_sort() { set_sort(std::nullopt, {}, {}, nullptr, DataModels::SortDirection::Ascending); }

    // Applies the filter and the sort again and announces a reset.
    void refresh()
    {
        if (deferred()) {
            stale_ = true;
            return;
        }
        rebuild();
        announce({view_change_kind::reset});
    }

    [[nodiscard]] refresh_deferral defer_refresh() override { return refresh_deferral(deferrals_); }

    // Stops following the list and empties the rows without a word, for a page being destroyed.
    void detach() override
    {
        hook_.reset();
        source_ = nullptr;
        clear_rows();
        stale_ = false;
    }

private:
    void set_sort(std::optional<std::string> name, number_key number, text_key text,
                  std::shared_ptr<const culture> order, DataModels::SortDirection direction)
    {
        sort_name_ = std::move(name);
        number_key_ = std::move(number);
        text_key_ = std::move(text);
        text_order_ = std::move(order);
        direction_ = direction;
        refresh();
    }

    bool sorted() const { return static_cast<bool>(number_key_) || static_cast<bool>(text_key_); }
    bool passes(const T& item) const { return !filter_ || filter_(item); }

    void deferral_ended()
    {
        if (stale_) {
            stale_ = false;
            rebuild();
            announce({view_change_kind::reset});
        }
    }

    void announce(const view_change& change) { ViewChanged.raise(*this, change); }

    void source_changed(const collection_changed_args<T>& change)
    {
        if (deferred()) {
            stale_ = true;
            return;
        }
        switch (change.action) {
        case collection_change_action::add:
            for (std::size_t i = 0; i < change.new_items.size(); ++i) {
                source_inserted(static_cast<std::size_t>(change.new_starting_index) + i, change.new_items[i]);
            }
            break;
        case collection_change_action::remove:
            for (std::size_t i = change.old_items.size(); i-- > 0;) {
                source_removed(static_cast<std::size_t>(change.old_starting_index) + i);
            }
            break;
        case collection_change_action::replace:
            for (std::size_t i = 0; i < change.new_items.size(); ++i) {
                item_changed(static_cast<std::size_t>(change.new_starting_index) + i, change.new_items[i]);
            }
            break;
        case collection_change_action::move:
            source_moved(static_cast<std::size_t>(change.old_starting_index),
                         static_cast<std::size_t>(change.new_starting_index));
            break;
        case collection_change_action::reset:
            refresh();
            break;
        }
    }

    void source_inserted(std::size_t source_index, const item_ptr& item)
    {
        for (auto& s : sources_) {
            if (s >= source_index) {
                ++s;
            }
        }
        if (item && passes(*item)) {
            const std::size_t row = insert_row(item, source_index);
            announce({view_change_kind::insert, row, row});
        }
    }

    void source_removed(std::size_t source_index)
    {
        if (const auto row = row_of(source_index)) {
            erase_row(*row);
            announce({view_change_kind::remove, *row, *row});
        }
        for (auto& s : sources_) {
            if (s > source_index) {
                --s;
            }
        }
    }

    // The item at `source_index` announced a change or was replaced by `item`.
    void item_changed(std::size_t source_index, const item_ptr& item)
    {
        const auto row = row_of(source_index);
        const bool keep = item && passes(*item);
        if (!row) {
            if (keep) {
                const std::size_t at = insert_row(item, source_index);
                announce({view_change_kind::insert, at, at});
            }
            return;
        }
        if (!keep) {
            erase_row(*row);
            announce({view_change_kind::remove, *row, *row});
            return;
        }
        rows_[*row] = item;
        store_key(*row, *item);
        replace_row(*row);
    }

    void source_moved(std::size_t old_index, std::size_t new_index)
    {
        const auto row = row_of(old_index);
        for (auto& s : sources_) {
            if (old_index < new_index && s > old_index && s <= new_index) {
                --s;
            } else if (new_index < old_index && s >= new_index && s < old_index) {
                ++s;
            }
        }
        if (row) {
            sources_[*row] = new_index;
            replace_row(*row);
        }
    }

    // Puts the row whose key or list position changed where it now belongs.
    void replace_row(std::size_t row)
    {
        const std::size_t place = place_of(row);
        if (place == row) {
            announce({view_change_kind::row_changed, row, row});
            return;
        }
        move_row(row, place);
        announce({view_change_kind::move, place, row});
    }

    // Where the row would stand among the others (its own place left out).
    std::size_t place_of(std::size_t row) const
    {
        // Rows before `row` that sort before it, plus rows after it that do.
        std::size_t low = 0;
        std::size_t high = row;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (before(mid, row)) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        if (low < row) {
            return low;
        }
        low = row + 1;
        high = rows_.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (before(mid, row)) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return low - 1;
    }

    void move_row(std::size_t from, std::size_t to)
    {
        const auto shift = [from, to](auto& values) {
            const auto base = values.begin();
            const auto f = static_cast<std::ptrdiff_t>(from);
            const auto t = static_cast<std::ptrdiff_t>(to);
            if (from < to) {
                std::rotate(base + f, base + f + 1, base + t + 1);
            } else {
                std::rotate(base + t, base + f, base + f + 1);
            }
        };
        for_each_column(shift);
    }

    std::size_t insert_row(const item_ptr& item, std::size_t source_index)
    {
        rows_.push_back(item);
        sources_.push_back(source_index);
        if (number_key_) {
            numbers_.push_back(number_key_(*item));
        }
        if (text_key_) {
            texts_.push_back(text_key_(*item));
        }
        const std::size_t last = rows_.size() - 1;
        std::size_t place = place_of(last);
        if (place != last) {
            move_row(last, place);
        }
        return place;
    }

    void erase_row(std::size_t row)
    {
        const auto at = static_cast<std::ptrdiff_t>(row);
        rows_.erase(rows_.begin() + at);
        sources_.erase(sources_.begin() + at);
        if (number_key_) {
            numbers_.erase(numbers_.begin() + at);
        }
        if (text_key_) {
            texts_.erase(texts_.begin() + at);
        }
    }

    std::optional<std::size_t> row_of(std::size_t source_index) const
    {
        const auto found = std::find(sources_.begin(), sources_.end(), source_index);
        if (found == sources_.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - sources_.begin());
    }

    void store_key(std::size_t row, const T& item)
    {
        if (number_key_) {
            numbers_[row] = number_key_(item);
        }
        if (text_key_) {
            texts_[row] = text_key_(item);
        }
    }

    // Whether row a sorts before row b: by key in the view's direction, then in list order.
    bool before(std::size_t a, std::size_t b) const
    {
        const int order = compare_keys(a, b);
        if (order != 0) {
            return direction_ == DataModels::SortDirection::Descending ? order > 0 : order < 0;
        }
        return sources_[a] < sources_[b];
    }

    // A NaN sorts before every number, so the order stays total.
    int compare_keys(std::size_t a, std::size_t b) const
    {
        if (number_key_) {
            const double x = numbers_[a];
            const double y = numbers_[b];
            if (std::isnan(x) || std::isnan(y)) {
                return std::isnan(x) == std::isnan(y) ? 0 : (std::isnan(x) ? -1 : 1);
            }
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        if (text_key_) {
            const int order = text_order_ ? text_order_->compare(texts_[a], texts_[b]) : texts_[a].compare(texts_[b]);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        return 0;
    }

    void clear_rows()
    {
        rows_.clear();
        sources_.clear();
        numbers_.clear();
        texts_.clear();
    }

    void rebuild()
    {
        clear_rows();
        if (source_ == nullptr) {
            return;
        }
        const auto& items = source_->items();
        std::vector<item_ptr> kept;
        std::vector<std::size_t> kept_sources;
        kept.reserve(items.size());
        kept_sources.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] && passes(*items[i])) {
                kept.push_back(items[i]);
                kept_sources.push_back(i);
            }
        }
        rows_ = std::move(kept);
        sources_ = std::move(kept_sources);
        if (!sorted()) {
            return;
        }
        if (number_key_) {
            numbers_.reserve(rows_.size());
            for (const auto& item : rows_) {
                numbers_.push_back(number_key_(*item));
            }
        } else {
            texts_.reserve(rows_.size());
            for (const auto& item : rows_) {
                texts_.push_back(text_key_(*item));
            }
        }
        std::vector<std::size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Rows are in list order here, so a stable sort keeps ties in list order.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            const int keys = compare_keys(a, b);
            return direction_ == DataModels::SortDirection::Descending ? keys > 0 : keys < 0;
        });
        apply_order(order);
    }

    void apply_order(const std::vector<std::size_t>& order)
    {
        const auto permute = [&order](auto& values) {
            std::remove_reference_t<decltype(values)> sorted_values;
            sorted_values.reserve(values.size());
            for (const std::size_t i : order) {
                sorted_values.push_back(std::move(values[i]));
            }
            values = std::move(sorted_values);
        };
        for_each_column(permute);
    }

    const source_list* source_;
    subscription hook_;
    filter_predicate filter_;
    std::optional<std::string> sort_name_;
    number_key number_key_;
    text_key text_key_;
    std::shared_ptr<const culture> text_order_;
    DataModels::SortDirection direction_ = DataModels::SortDirection::Ascending;

    // One entry per row, in row order: the item, its position in the list and its sort key.
    // The rows and their parallel columns move together; the key columns exist only while sorted.
    template <typename Operation>
    void for_each_column(const Operation& operation)
    {
        operation(rows_);
        operation(sources_);
        if (number_key_) {
            operation(numbers_);
        }
        if (text_key_) {
            operation(texts_);
        }
    }

    std::vector<item_ptr> rows_;
    std::vector<std::size_t> sources_;
    std::vector<double> numbers_;     // when sorted by a number
    std::vector<std::string> texts_;  // when sorted by a text
    bool stale_ = false;  // the list or the view's settings changed while deferred
    std::shared_ptr<detail::view_deferrals> deferrals_ = std::make_shared<detail::view_deferrals>();
};

}  // namespace Skorvan
