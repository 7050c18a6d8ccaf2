/*
 * Subscribes to an object's change event on construction and copies each announced name into a
 * public list that tests can inspect, count or clear.
 */
#pragma once

#include "model/bindable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::testing {

// Records every property name a bindable object announces, in order.
class property_change_recorder {
public:
    explicit property_change_recorder(const bindable& source)
        : hook_(source.PropertyChanged.subscribe(
              [this](const bindable&, std::string_view name) { names.emplace_back(name); }))
    {
    }

    std::size_t count(std::string_view name) const
    {
        std::size_t n = 0;
        for (const auto& seen : names) {
            n += seen == name ? 1 : 0;
        }
        return n;
    }
    void clear() { names.clear(); }
    void stop() { hook_.reset(); }

    std::vector<std::string> names;

private:
    // Declared after `names` so that it is destroyed first, while the list its callback writes to
    // still exists.
    subscription hook_;
};

}  // namespace Skorvan::testing
