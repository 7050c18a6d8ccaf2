#pragma once

// Keeping the screen on through the desktop's screen saver on the session bus: a request inhibits
// it and gets a cookie; releasing hands the cookie back. Without a session bus or a screen-saver
// service, creating or requesting throws with the bus's error text.

#include "platform/display_request.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Skorvan {

class qt_display_request final : public display_request {
public:
    qt_display_request();
    ~qt_display_request() override;
    qt_display_request(const qt_display_request&) = delete;
    qt_display_request& operator=(const qt_display_request&) = delete;

    void request_active() override;
    void request_release() override;

private:
    std::optional<std::uint32_t> cookie_;
};

class qt_display_request_factory final : public display_request_factory {
public:
    std::unique_ptr<display_request> create() override;
};

// Where the desktop's screen saver answers on the session bus.
inline constexpr const char* screen_saver_service = "org.freedesktop.ScreenSaver";
inline constexpr const char* screen_saver_path = "/org/freedesktop/ScreenSaver";
inline constexpr const char* screen_saver_interface = "org.freedesktop.ScreenSaver";

}  // namespace Skorvan
