#pragma once

#include "platform/serial_port_device_info.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace Skorvan {

// Discovered ports keyed by device id, in discovery order; an id is held once.
class serial_ports_collection {
public:
    bool contains(std::string_view id) const
    {
        return std::any_of(ports_.begin(), ports_.end(), [&](const auto& port) { return port.id == id; });
    }

    // False (and nothing added) when the id is already held.
    bool add(serial_port_device_info port)
    {
        if (contains(port.id)) {
            return false;
        }
        ports_.push_back(std::move(port));
        return true;
    }

    std::size_t size() const { return ports_.size(); }
    bool empty() const { return ports_.empty(); }
    auto begin() const { return ports_.begin(); }
    auto end() const { return ports_.end(); }
    const serial_port_device_info& operator[](std::size_t index) const { return ports_[index]; }

private:
    std::vector<serial_port_device_info> ports_;
};

}  // namespace Skorvan
