#pragma once

// Lists the serial ports that may hold an interface unit: USB serial adapters whose product name
// starts with "Skorvan" (udev's ID_MODEL, else the USB device's sysfs "product"), plus every port
// named in the environment variable SKORVAN_SERIAL_PORTS, which pass whatever their name:
//
//     SKORVAN_SERIAL_PORTS="/dev/ttyUSB3;/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0=Bench unit"
//
// (semicolon-separated device paths, each optionally `path=name`). Each device is listed once.
// Discovery never fails: problems are logged and the ports found so far returned.

#include "platform/completion.h"
#include "platform/serial_ports_collection.h"

#include <string_view>
#include <vector>

namespace Skorvan {

class debug_log;
class executor;

class serial_port_discovery {
public:
    struct candidate {
        serial_port_device_info info;
        bool listed_by_user = false;  // from SKORVAN_SERIAL_PORTS: the name check is skipped
    };

    // Runs discovery on `where` (the thread pool by default).
    static completion<serial_ports_collection> discover_serial_portsAsync(const debug_log& dbg_log);
    static completion<serial_ports_collection> discover_serial_portsAsync(const debug_log& dbg_log, executor& where);
    static serial_ports_collection discover_serial_ports(const debug_log& dbg_log);

    // The checks applied to every enumerated port, in order.
    static serial_ports_collection select(const debug_log& dbg_log, const std::vector<candidate>& candidates);
    static std::vector<candidate> parse_listed_ports(std::string_view text);
};

}  // namespace Skorvan
