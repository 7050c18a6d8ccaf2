#pragma once

#include <memory>

namespace Skorvan::DataModels {

class firing_unit;

// What the firing units page asks of the device page it shows for one firing unit.
class firing_unit_page_interface {
public:
    virtual ~firing_unit_page_interface() = default;

    // The unit the page shows; the list page skips its address when scanning and finds the unit to
    // remove through it.
    virtual std::shared_ptr<firing_unit> get_firing_unit() = 0;
    // True while the unit has accepted a reflash and waits to reboot into the new firmware:
    // removing it then would cancel the reboot, so the list page refuses to delete it.
    virtual bool is_reflashing() = 0;
};

}  // namespace Skorvan::DataModels
