#pragma once

// observable_collection<T>: the list type of the show model. Besides the usual list changes it
// announces every property change of an item it holds as an in-place replacement of that item, so
// a grid showing the list refreshes the row.
//
//     observable_collection<cue> cues;
//     auto hook = cues.CollectionChanged.subscribe(
//         [](const observable_collection<cue>& list, const collection_changed_args<cue>& change) { ... });
//     cues.add(std::make_shared<cue>());
//     cues[0]->set_cue_time(1.5);   // -> replace at 0, the cue as old and new item
//
// When T derives from bindable the list holds one hook per position on its item (an item held
// twice is hooked twice); removed, replaced and cleared items are unhooked, and so is every item
// when the list is destroyed. Items that announce nothing (a wiring plan's firing units) are held
// without hooks. Used on the UI thread.

#include "model/bindable.h"
#include "model/event.h"

#include <cstddef>
#include <iterator>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Skorvan {

enum class collection_change_action { add, remove, replace, move, reset };

template <class T>
struct collection_changed_args {
    collection_change_action action = collection_change_action::reset;
    std::vector<std::shared_ptr<T>> new_items;
    std::vector<std::shared_ptr<T>> old_items;
    // -1 where the kind has no index (reset).
    std::ptrdiff_t new_starting_index = -1;
    std::ptrdiff_t old_starting_index = -1;
};

template <class T>
class observable_collection {
public:
    using value_type = std::shared_ptr<T>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using collection_changed_event = event<const observable_collection&, const collection_changed_args<T>&>;

    observable_collection() = default;

    template <std::ranges::input_range Range>
    explicit observable_collection(const Range& items)
    {
        for (const auto& item : items) {
            add(item);
        }
    }

    observable_collection(std::initializer_list<value_type> items)
    {
        for (const auto& item : items) {
            add(item);
        }
    }

    // A copy holds the same items with hooks of its own and no subscribers.
    observable_collection(const observable_collection& other) : observable_collection(other.items_) {}
    observable_collection& operator=(const observable_collection& other)
    {
        if (this != &other) {
            assign(other.items_);
        }
        return *this;
    }
    // The moved-to list hooks the items afresh; subscribers stay with neither.
    observable_collection(observable_collection&& other) noexcept(false)
    {
        take_items(std::move(other.items_));
        other.hooks_.clear();
        other.items_.clear();
        other.held_.clear();
    }
    observable_collection& operator=(observable_collection&& other)
    {
        if (this != &other) {
            auto items = std::move(other.items_);
            other.hooks_.clear();
            other.items_.clear();
            other.held_.clear();
            hooks_.clear();
            take_items(std::move(items));
            CollectionChanged.raise(*this, collection_changed_args<T>{});
        }
        return *this;
    }
    ~observable_collection() = default;

    collection_changed_event CollectionChanged;

    std::size_t size() const { return items_.size(); }
    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const value_type& operator[](std::size_t index) const { return items_[index]; }
    const value_type& at(std::size_t index) const { return items_.at(index); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<value_type>& items() const { return items_; }

    // First position holding that very object, or -1.
    std::ptrdiff_t index_of(const T* item) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == item) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }
    std::ptrdiff_t index_of(const value_type& item) const { return index_of(item.get()); }
    bool contains(const value_type& item) const { return index_of(item) >= 0; }

    void add(value_type item) { insert(items_.size(), std::move(item)); }

    void insert(std::size_t index, value_type item)
    {
        if (index > items_.size()) {
            throw std::out_of_range("observable_collection index out of range");
        }
        const auto at = static_cast<std::ptrdiff_t>(index);
        items_.insert(items_.begin() + at, item);
        hooks_.insert(hooks_.begin() + at, hook(item));
        count_held(item, +1);
        collection_changed_args<T> change{collection_change_action::add, {std::move(item)}, {}, at, -1};
        CollectionChanged.raise(*this, change);
    }

    // Removes the first position holding that object; false when the list does not hold it.
    bool remove(const value_type& item)
    {
        const auto index = index_of(item);
        if (index < 0) {
            return false;
        }
        remove_at(static_cast<std::size_t>(index));
        return true;
    }

    void remove_at(std::size_t index)
    {
        check_index(index);
        const auto at = static_cast<std::ptrdiff_t>(index);
        value_type old = std::move(items_[index]);
        items_.erase(items_.begin() + at);
        hooks_.erase(hooks_.begin() + at);
        count_held(old, -1);
        collection_changed_args<T> change{collection_change_action::remove, {}, {std::move(old)}, -1, at};
        CollectionChanged.raise(*this, change);
    }

    void set(std::size_t index, value_type item)
    {
        check_index(index);
        const auto at = static_cast<std::ptrdiff_t>(index);
        value_type old = std::exchange(items_[index], item);
        hooks_[index] = hook(item);
        count_held(old, -1);
        count_held(item, +1);
        collection_changed_args<T> change{collection_change_action::replace, {std::move(item)}, {std::move(old)}, at, at};
        CollectionChanged.raise(*this, change);
    }

    void move(std::size_t old_index, std::size_t new_index)
    {
        check_index(old_index);
        check_index(new_index);
        value_type item = items_[old_index];
        subscription item_hook = std::move(hooks_[old_index]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(old_index));
        hooks_.erase(hooks_.begin() + static_cast<std::ptrdiff_t>(old_index));
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(new_index), item);
        hooks_.insert(hooks_.begin() + static_cast<std::ptrdiff_t>(new_index), std::move(item_hook));
        collection_changed_args<T> change{collection_change_action::move, {item}, {item},
                                          static_cast<std::ptrdiff_t>(new_index), static_cast<std::ptrdiff_t>(old_index)};
        CollectionChanged.raise(*this, change);
    }

    void clear()
    {
        hooks_.clear();
        items_.clear();
        held_.clear();
        CollectionChanged.raise(*this, collection_changed_args<T>{});
    }

private:
    void check_index(std::size_t index) const
    {
        if (index >= items_.size()) {
            throw std::out_of_range("observable_collection index out of range");
        }
    }

    template <class Range>
    void assign(const Range& items)
    {
        std::vector<value_type> copy(std::begin(items), std::end(items));
        hooks_.clear();
        take_items(std::move(copy));
        CollectionChanged.raise(*this, collection_changed_args<T>{});
    }

    void take_items(std::vector<value_type> items)
    {
        items_ = std::move(items);
        hooks_.clear();
        held_.clear();
        hooks_.reserve(items_.size());
        for (const auto& item : items_) {
            hooks_.push_back(hook(item));
            count_held(item, +1);
        }
    }

    subscription hook(const value_type& item)
    {
        if constexpr (std::is_base_of_v<bindable, T>) {
            if (item) {
                return item->PropertyChanged.subscribe(
                    [this](const bindable& sender, std::string_view) { item_property_changed(sender); });
            }
        }
        return {};
    }

    void item_property_changed(const bindable& sender)
    {
        const auto found = first_position_of(sender);
        if (!found) {
            return;
        }
        const std::size_t i = *found;
        const auto at = static_cast<std::ptrdiff_t>(i);
        collection_changed_args<T> change{collection_change_action::replace, {items_[i]}, {items_[i]}, at, at};
        CollectionChanged.raise(*this, change);
    }

    // Announcements often walk the list in order (a script-wide change reaches every cue in the
    // order they were added), so an item held once is looked for first just after the last one
    // found; a walk over 20,000 cues for each of them would take seconds.
    std::optional<std::size_t> first_position_of(const bindable& sender)
    {
        const auto count = held_.find(&sender);
        if (count == held_.end()) {
            return std::nullopt;
        }
        if (count->second == 1) {
            for (const std::size_t i : {last_announced_ + 1, last_announced_}) {
                if (i < items_.size() && items_[i].get() == &sender) {
                    last_announced_ = i;
                    return i;
                }
            }
        }
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const bindable* held = items_[i].get();
            if (held == &sender) {
                last_announced_ = i;
                return i;
            }
        }
        return std::nullopt;
    }

    void count_held(const value_type& item, int change)
    {
        if constexpr (std::is_base_of_v<bindable, T>) {
            if (!item) {
                return;
            }
            const bindable* key = item.get();
            if (change > 0) {
                ++held_[key];
            } else if (const auto found = held_.find(key); found != held_.end() && --found->second == 0) {
                held_.erase(found);
            }
        }
    }

    std::vector<value_type> items_;
    std::vector<subscription> hooks_;  // hooks_[i] is the list's hook on items_[i]
    // How many positions hold each announcing item.
    std::unordered_map<const bindable*, std::size_t> held_;
    std::size_t last_announced_ = 0;
};

// One group of a grouped list view: the group's items in their order and its key.
template <class TKey, class TItem>
class GroupInfoList : public std::vector<TItem> {
public:
    GroupInfoList() = default;
    template <class Range>
    GroupInfoList(TKey key, const Range& items) : std::vector<TItem>(std::begin(items), std::end(items)), Key(std::move(key))
    {
    }

    TKey Key{};
};

}  // namespace Skorvan
