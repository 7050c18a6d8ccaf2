/*
 * Builds the list of usable ports in two stages: candidates are gathered from udev and then from
 * the environment variable, and select filters them into a collection without duplicates. The
 * candidate vector is filled in place, so entries found before an exception in the udev stage are
 * kept. Gathering order matters, because select keeps the first acceptable entry for a path. The
 * asynchronous forms run the same synchronous function on an executor.
 */
#include "platform/serial_port_discovery.h"

#include "model/debug_log.h"
#include "platform/thread_pool.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <libudev.h>

namespace Skorvan {

namespace {

// The comparison is case-sensitive and looks only at the start, so it does not matter that udev's
// ID_MODEL has underscores where the product name has spaces.
constexpr std::string_view unit_name_prefix = "Skorvan";
constexpr const char* listed_ports_variable = "SKORVAN_SERIAL_PORTS";

struct udev_deleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

// One deleter serves the three udev handle types through its overloads; unique_ptr does not call
// it for null.
template <class T>
using udev_ptr = std::unique_ptr<T, udev_deleter>;

std::string product_name(udev_device* device)
{
    if (const char* model = udev_device_get_property_value(device, "ID_MODEL")) {
        return model;
    }
    // The parent belongs to the child device and carries no reference of its own, so it must not
    // be wrapped in udev_ptr.
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    if (usb != nullptr) {
        if (const char* product = udev_device_get_sysattr_value(usb, "product")) {
            return product;
        }
    }
    // An empty name fails the prefix check in select, so such a port passes only if the user
    // listed it.
    return {};
}

void enumerate_udev_ports(const debug_log& dbg_log, std::vector<serial_port_discovery::candidate>& found)
{
    const udev_ptr<udev> context(udev_new());
    if (!context) {
        dbg_log.log("Serial port discovery: udev unavailable");
        return;
    }
    const udev_ptr<udev_enumerate> enumeration(udev_enumerate_new(context.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0) {
        dbg_log.log("Serial port discovery: tty enumeration failed");
        return;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get()))
    {
        // A device can vanish between the scan and this lookup, which then gives null; the entry
        // is skipped.
        const udev_ptr<udev_device> device(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) {
            continue;
        }
        const char* node = udev_device_get_devnode(device.get());
        // Virtual consoles and other ttys without hardware behind them have no parent device.
        if (node == nullptr || udev_device_get_parent(device.get()) == nullptr) {
            continue;
        }
        // The node string belongs to the udev device, which is released at the end of this pass,
        // so the candidate takes its own copy.
        found.push_back({{node, product_name(device.get()), true}, false});
    }
}

}  // namespace

// For "/dev/a;;/dev/b=Bench" the first pass yields path and name "/dev/a", the second skips the
// empty item, and the third yields path "/dev/b" with name "Bench". Only the first '=' splits an
// item, so later ones stay in the name. An item with no path, such as "=Bench", is dropped.
std::vector<serial_port_discovery::candidate> serial_port_discovery::parse_listed_ports(std::string_view text)
{
    std::vector<candidate> listed;
    while (!text.empty()) {
        const auto end = text.find(';');
        const std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (item.empty()) {
            continue;
        }
        const auto equals = item.find('=');
        const std::string_view path = item.substr(0, equals);
        const std::string_view name = equals == std::string_view::npos ? path : item.substr(equals + 1);
        if (!path.empty()) {
            listed.push_back({{std::string(path), std::string(name), true}, true});
        }
    }
    return listed;
}

// A rejected entry does not block a later one with the same id: a port udev names "Other" fails
// here, yet passes when the user's entry for it follows. If the udev entry passes, the user's
// entry is the duplicate and its name is not used.
serial_ports_collection serial_port_discovery::select(const debug_log& dbg_log, const std::vector<candidate>& candidates)
{
    serial_ports_collection result;
    for (const auto& [info, listed_by_user] : candidates) {
        const std::string prefix = "Discovered serial port: " + info.id;
        dbg_log.log(prefix + ", name: " + info.name);
        if (!listed_by_user && !info.name.starts_with(unit_name_prefix)) {
            dbg_log.log(prefix + ", not Skorvan.");
        } else if (!info.enabled) {
            dbg_log.log(prefix + ", not Enabled");
        } else if (result.contains(info.id)) {
            dbg_log.log(prefix + ", exists in detected devices already.");
        } else {
            result.add(info);
        }
    }
    return result;
}

serial_ports_collection serial_port_discovery::discover_serial_ports(const debug_log& dbg_log)
{
    std::vector<candidate> candidates;
    try {
        enumerate_udev_ports(dbg_log, candidates);
    } catch (const std::exception& e) {
        dbg_log.log(std::string("Serial port discovery failed: ") + e.what());
    }
    if (const char* listed = std::getenv(listed_ports_variable)) {
        const auto user_ports = parse_listed_ports(listed);
        candidates.insert(candidates.end(), user_ports.begin(), user_ports.end());
    }
    return select(dbg_log, candidates);
}

completion<serial_ports_collection> serial_port_discovery::discover_serial_portsAsync(const debug_log& dbg_log)
{
    return discover_serial_portsAsync(dbg_log, thread_pool::shared());
}

// The log is captured by reference and must outlive the queued work. The lambda's copy of the
// source completes the same result that the caller receives.
completion<serial_ports_collection> serial_port_discovery::discover_serial_portsAsync(const debug_log& dbg_log, executor& where)
{
    completion_source<serial_ports_collection> source;
    where.execute([&dbg_log, source] { source.set_value(discover_serial_ports(dbg_log)); });
    return source.get_completion();
}

}  // namespace Skorvan
