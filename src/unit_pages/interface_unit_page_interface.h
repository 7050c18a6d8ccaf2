#pragma once

#include <memory>

namespace Skorvan::DataModels {

class interface_unit;

// What the interface units page asks of the device page it shows for one interface unit.
class interface_unit_page_interface {
public:
    virtual ~interface_unit_page_interface() = default;

    // The unit the page shows; the list page finds the unit to remove through it.
    virtual std::shared_ptr<interface_unit> get_interface_unit() = 0;
    // True while the unit has accepted a reflash and waits to reboot into the new firmware:
    // removing it then would cancel the reboot, so the list page refuses to delete it.
    virtual bool is_reflashing() = 0;
};

}  // namespace Skorvan::DataModels
