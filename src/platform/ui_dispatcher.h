#pragma once

// The UI thread's work queue, as the core sees it. Background activities never touch UI objects;
// they post their effects here. Higher priorities run first; work of one priority runs in the
// order it was posted.
//
//     dispatcher.post(ui_dispatcher::priority::high, [this] { show_script_clock(); });
//     co_await mux.txAsync(...).resume_on(dispatcher);   // continues at normal priority
//
// The application provides the real one (over the toolkit's event loop); tests use
// tests/support/manual_ui_dispatcher.h, which runs posted work when the test asks.

#include "platform/executor.h"
#include "platform/ui_timer.h"

#include <functional>
#include <memory>

namespace Skorvan {

class ui_dispatcher : public executor {
public:
    enum class priority { low, normal, high };

    // Safe from any thread; the work runs later on the UI thread.
    virtual void post(priority level, std::function<void()> work) = 0;

    // A new stopped timer whose ticks run on the UI thread; call on the UI thread.
    virtual std::unique_ptr<ui_timer> create_timer() = 0;

    void execute(std::function<void()> work) override { post(priority::normal, std::move(work)); }
};

}  // namespace Skorvan
