#pragma once

// What the materials page reaches the user, the event loop, the clock and the network through. The
// application passes its own; tests pass a manual dispatcher, scripted dialogs and pickers, a
// sniffing media type service and shortened web time-outs.

#include "devices/http_utils.h"

#include <cstddef>

namespace Skorvan {

class content_dialog_service;
class executor;
class file_picker_service;
class logic_dialog_service;
class media_type_service;
class ui_dispatcher;
class wall_time_source;

struct materials_page_services {
    ui_dispatcher& dispatcher;
    content_dialog_service& dialogs;
    file_picker_service& pickers;
    logic_dialog_service& logic_dialogs;
    media_type_service& media_types;
    wall_time_source& wall_clock;
    // Reads and writes of export files run here, so a large export does not stop the window.
    executor& background;
    // Limits of stock documents and web content-type probes.
    http_get_options web_options{};
    // Largest web or local picture shown, and largest web video fetched to play.
    std::size_t max_picture_bytes = 32U * 1024U * 1024U;
    std::size_t max_web_video_bytes = 64U * 1024U * 1024U;
};

}  // namespace Skorvan
