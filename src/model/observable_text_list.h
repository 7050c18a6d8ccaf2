/*
 * Keeps texts in a vector and tells subscribers about each edit through one event. An edit checks
 * its index where it takes one, changes the vector and raises the event last, so a handler that
 * looks at the list finds the new contents. Edits at one position go through announce, while
 * clearing and assigning raise a default change, which means a reset. A failed index check throws
 * before anything is changed or announced.
 */
#pragma once

#include "model/event.h"
#include "model/observable_collection.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::DataModels {

// An ordered list of texts that announces every change of its contents. Texts are not bindable,
// so unlike observable_collection it hooks nothing; a material's media list is one.
class observable_text_list {
public:
    // Carries the position but no text. After an add or replace the new text can be read at index;
    // after a remove, index is where the text used to be, which may now equal size().
    struct change {
        collection_change_action action = collection_change_action::reset;
        std::ptrdiff_t index = -1;  // -1 for a reset
    };
    using changed_event = event<const observable_text_list&, const change&>;

    observable_text_list() = default;
    observable_text_list(std::initializer_list<std::string> texts) : texts_(texts) {}
    // A copy holds the same texts and has no subscribers.
    observable_text_list(const observable_text_list& other) : texts_(other.texts_) {}
    // Subscribers of this list stay and get a reset; those of the other list are not taken over.
    // Assigning a list to itself announces nothing. As only copy operations are declared, moving a
    // list copies it and leaves the source as it was.
    observable_text_list& operator=(const observable_text_list& other)
    {
        if (this != &other) {
            texts_ = other.texts_;
            CollectionChanged.raise(*this, change{});
        }
        return *this;
    }

    changed_event CollectionChanged;

    std::size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    // Unchecked, so the index must be below size(); at() throws std::out_of_range instead.
    const std::string& operator[](std::size_t index) const { return texts_[index]; }
    const std::string& at(std::size_t index) const { return texts_.at(index); }
    // Iterators follow the vector's rules: an insert or removal can invalidate them, so don't edit
    // the list while walking it.
    auto begin() const { return texts_.begin(); }
    auto end() const { return texts_.end(); }
    const std::vector<std::string>& items() const { return texts_; }

    void add(std::string text) { insert(texts_.size(), std::move(text)); }
    void insert(std::size_t index, std::string text)
    {
        // An index equal to size() is allowed and appends, which is how add() works.
        if (index > texts_.size()) {
            throw std::out_of_range("observable_text_list index out of range");
        }
        texts_.insert(texts_.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
        announce(collection_change_action::add, index);
    }
    void remove_at(std::size_t index)
    {
        check_index(index);
        texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(index));
        announce(collection_change_action::remove, index);
    }
    // Removes the first equal text; false when there is none.
    bool remove(const std::string& text)
    {
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (texts_[i] == text) {
                // The loop must end here, since the removal shifts later texts down by one. With
                // "a", "b", "a", removing "a" leaves "b", "a" and announces index 0.
                remove_at(i);
                return true;
            }
        }
        return false;
    }
    // The text is not compared with the old one, so setting an equal text still announces a
    // replace.
    void set(std::size_t index, std::string text)
    {
        check_index(index);
        texts_[index] = std::move(text);
        announce(collection_change_action::replace, index);
    }
    void clear()
    {
        texts_.clear();
        // Raised for an already empty list too.
        CollectionChanged.raise(*this, change{});
    }

private:
    void check_index(std::size_t index) const
    {
        if (index >= texts_.size()) {
            throw std::out_of_range("observable_text_list index out of range");
        }
    }
    // Call this only after texts_ has been changed; the index is not checked again here.
    void announce(collection_change_action action, std::size_t index)
    {
        CollectionChanged.raise(*this, change{action, static_cast<std::ptrdiff_t>(index)});
    }

    std::vector<std::string> texts_;
};

}  // namespace Skorvan::DataModels
