#pragma once

#include "model/bindable.h"
#include "model/holder_lifetime.h"
#include "model/safety_group_mask.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Skorvan::DataModels {

// The shape both kinds of safety group share; `kind` supplies its 32 built-in names as
// `kind::built_in_names`. A script's group links to the application's default item of the same
// number: while it has no name of its own, it shows the default's name, and it passes on every
// announcement of its default item under the same property name.
template <class kind>
class safety_group_item : public bindable {
public:
    safety_group_item() = default;
    explicit safety_group_item(std::int32_t group_number) : group_number_(group_number) {}
    safety_group_item(std::int32_t group_number, std::string group_name) : group_number_(group_number)
    {
        set_group_name(std::move(group_name));
    }
    safety_group_item(std::shared_ptr<kind> default_item, std::string group_name)
    {
        link_default(std::move(default_item));
        set_group_name(std::move(group_name));
    }
    safety_group_item(const safety_group_item&) = delete;
    safety_group_item& operator=(const safety_group_item&) = delete;
    ~safety_group_item() override = default;

    const std::shared_ptr<kind>& default_item() const { return default_item_; }
    std::int32_t group_number() const { return group_number_; }
    // The item's own name, empty when it follows its default.
    const std::string& own_group_name() const { return group_name_; }

    // Links a default item and takes its number. Only the newest default item is followed.
    void set_default(std::shared_ptr<kind> default_item) { link_default(std::move(default_item)); }

    // The own name; else the first own name along the chain of default items; else the built-in
    // name of the number of the chain's last item.
    std::string get_group_name() const
    {
        const safety_group_item* item = this;
        // A chain that loops back on itself ends where it would repeat.
        for (int depth = 0; depth < max_chain_length; ++depth) {
            if (!item->group_name_.empty()) {
                return item->group_name_;
            }
            if (!item->default_item_) {
                break;
            }
            item = item->default_item_.get();
        }
        return std::string(built_in_name(item->group_number_));
    }
    std::string group_name() const { return get_group_name(); }

    // A name equal to what the default item shows is stored empty, so the item follows its
    // default again.
    void set_group_name(std::string value)
    {
        if (default_item_ && value == default_item_->get_group_name()) {
            value.clear();
        }
        set_property(group_name_, std::move(value), "group_name");
    }
    void set_group_number(std::int32_t value) { set_property(group_number_, value, "group_number"); }

    // "" for a number outside 0..31.
    static std::string_view built_in_name(std::int32_t group_number)
    {
        if (group_number < 0 || group_number >= safety_group_mask::group_count) {
            return {};
        }
        return kind::built_in_names[static_cast<std::size_t>(group_number)];
    }

private:
    static constexpr int max_chain_length = 64;

    void link_default(std::shared_ptr<kind> default_item)
    {
        default_hook_.reset();
        default_item_ = std::move(default_item);
        if (!default_item_) {
            return;
        }
        default_hook_ = default_item_->PropertyChanged.subscribe(
            lifetime_.weakly([this](const bindable&, std::string_view name) { OnPropertyChanged(name); }));
        set_group_number(default_item_->group_number());
    }

    holder_lifetime lifetime_;
    std::shared_ptr<kind> default_item_;
    std::int32_t group_number_ = 0;
    std::string group_name_;
    subscription default_hook_;
};

}  // namespace Skorvan::DataModels
