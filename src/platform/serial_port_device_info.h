#pragma once

#include <string>

namespace Skorvan {

// A serial port as discovery found it: `id` is the device path that opens it, `name` the product
// name of the adapter ("Skorvan ..." for an interface unit).
struct serial_port_device_info {
    std::string id;
    std::string name;
    bool enabled = true;

    bool operator==(const serial_port_device_info&) const = default;
};

}  // namespace Skorvan
