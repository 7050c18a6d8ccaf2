#pragma once

#include <string_view>

namespace Skorvan {

// Whether a debugger is attached to this process (a tracer's pid in /proc/self/status). While one
// is, the multiplexer waits longer for replies, so stepping through code does not fail requests.
class debugger_query {
public:
    static bool attached();
    // The same test over the text of a status file.
    static bool attached_in(std::string_view status_text);
};

}  // namespace Skorvan
