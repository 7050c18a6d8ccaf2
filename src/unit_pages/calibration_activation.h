#pragma once

#include "model/bindable.h"

namespace Skorvan::DataModels {

// The service-mode flag shared by the settings page and the unit pages: off at every start and
// never stored, so calibration areas appear only after the access code was typed in this run.
// Header-only, so the unit pages can hold it without linking the shell.
class calibration_activation : public bindable {
public:
    bool activated() const { return private_activated; }
    void set_activated(bool value) { set_property(private_activated, value, "activated"); }

private:
    bool private_activated = false;
};

}  // namespace Skorvan::DataModels
