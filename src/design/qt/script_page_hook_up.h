#pragma once

// Hooks every control of a script page to the page's controller: each event the page handles
// reaches its operation with what the event carries, inside the process's exception boundary.
// The header's own edits also tell the controller the script changed (script_header_edited).
//
//     hook_up(view.elements(), page);

#include "design/qt/script_page_elements.h"
#include "design/script_page_controller.h"

namespace Skorvan {

void hook_up(const script_page_elements& elements, script_page_controller& controller);

}  // namespace Skorvan
