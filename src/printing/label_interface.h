#pragma once

#include <memory>

namespace Skorvan {

class label_element;

// One label cell of a sheet.
class label_interface {
public:
    virtual ~label_interface() = default;

    // The element becomes the cell's content; the cell keeps it until it is unloaded.
    virtual void set_body(std::unique_ptr<label_element> element) = 0;
};

}  // namespace Skorvan
