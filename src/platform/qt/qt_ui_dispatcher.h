#pragma once

#include "platform/ui_dispatcher.h"

#include <memory>

namespace Skorvan {

// The UI dispatcher over the Qt event loop: posted work becomes an event of the matching Qt
// priority (high, normal, low), which Qt delivers highest first and in posting order within one
// priority. Make it on the UI thread once the application object exists. Work posted after the
// dispatcher is gone, or still queued when it goes, is dropped.
class qt_ui_dispatcher final : public ui_dispatcher {
public:
    qt_ui_dispatcher();
    ~qt_ui_dispatcher() override;
    qt_ui_dispatcher(const qt_ui_dispatcher&) = delete;
    qt_ui_dispatcher& operator=(const qt_ui_dispatcher&) = delete;

    void post(priority level, std::function<void()> work) override;
    std::unique_ptr<ui_timer> create_timer() override;

private:
    struct shared_state;
    std::shared_ptr<shared_state> state_;
};

}  // namespace Skorvan
