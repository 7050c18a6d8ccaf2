#pragma once

#include <string_view>

namespace Skorvan {

// Developer diagnostics handed to every component. Lines are never stored or shown to the user;
// with SKORVAN_DEBUG_LOG=1 in the environment they go to stderr. One process-wide lock keeps
// lines from interleaving, whichever thread writes them.
class debug_log {
public:
    debug_log();

    void log(std::string_view line) const;

private:
    bool to_stderr_;
};

}  // namespace Skorvan
