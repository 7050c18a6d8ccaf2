#pragma once

namespace Skorvan {

// Turns SIGINT, SIGTERM and SIGHUP (Ctrl+C, a session that ends, a service manager stopping us)
// into a normal end of the event loop, so the application stops its workers and ports as when
// its window closes. Call once on the UI thread after the application object exists.
void quit_on_termination_signals();

}  // namespace Skorvan
