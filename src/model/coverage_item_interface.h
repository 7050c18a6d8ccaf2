#pragma once

namespace Skorvan::DataModels {

// The timeline item that shows a sequence or a cue in the design editor. The editor owns it; the
// model only holds a weak reference (items compare by identity) and reads where it sits, which
// the script file saves.
class coverage_item_interface {
public:
    virtual ~coverage_item_interface() = default;
    virtual double top() const = 0;
};

}  // namespace Skorvan::DataModels
