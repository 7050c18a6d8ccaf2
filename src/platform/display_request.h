#pragma once

// Keeps the screen on while the firing page is shown: a crew in the dark must never find a blank
// monitor. Each failure throws std::runtime_error with the platform's text.
//
//     auto request = factory.create();   // may throw
//     request->request_active();         // may throw
//     ...
//     request->request_release();        // may throw

#include <memory>

namespace Skorvan {

class display_request {
public:
    virtual ~display_request() = default;
    virtual void request_active() = 0;
    virtual void request_release() = 0;
};

class display_request_factory {
public:
    virtual ~display_request_factory() = default;
    virtual std::unique_ptr<display_request> create() = 0;
};

}  // namespace Skorvan
