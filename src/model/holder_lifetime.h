#pragma once

#include "model/bindable.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Skorvan::DataModels {

// Lets a record hand change handlers to the objects it holds without those handlers keeping it
// alive or reaching it after its end. Declare the lifetime before the record's subscriptions; the
// subscriptions end in the record's destructor and the lifetime ends with them.
class holder_lifetime {
public:
    holder_lifetime() = default;
    holder_lifetime(const holder_lifetime&) : token_(std::make_shared<char>()) {}
    holder_lifetime& operator=(const holder_lifetime&) { return *this; }

    // A property-change handler that calls `on_change(sender, name)` only while the holder lives.
    template <class Fn>
    auto weakly(Fn on_change) const
    {
        return [alive = std::weak_ptr<char>(token_), on_change = std::move(on_change)](const bindable& sender,
                                                                                         std::string_view name) {
            if (const auto still_alive = alive.lock()) {
                on_change(sender, name);
            }
        };
    }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

}  // namespace Skorvan::DataModels
