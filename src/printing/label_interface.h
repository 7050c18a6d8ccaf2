#pragma once

#include "printing/print_element.h"

#include <memory>

namespace Skorvan {

// One label cell of a label sheet: a frame of fixed size into which a host puts the label's
// content.
class label_interface {
public:
    virtual ~label_interface() = default;

    // `body` becomes the cell's content.
    virtual void set_body(std::shared_ptr<print_element> body) = 0;
};

}  // namespace Skorvan
