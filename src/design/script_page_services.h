#pragma once

// What every script page reaches the platform through, like the firing page's services: the
// window's page services, the clocks, the background pool and the factories of what pages print
// and play. The application owns them for the life of the window; pages hold references.

#include "model/time_source.h"
#include "platform/executor.h"
#include "platform/page_services.h"

#include <string>
#include <vector>

namespace Skorvan {

class audio_graph_factory;
class label_view_factory;
class picture_reader;
class print_report_view_factory;
class random_source;

struct script_page_services {
    page_services pages;
    const monotonic_time_source& monotonic;
    executor& background;  // file reads and audio loads
    random_source& random;  // the fire-file id
    audio_graph_factory* audio = nullptr;  // no preview sound without one
    picture_reader* pictures = nullptr;    // site-plan pictures
    print_report_view_factory* report_views = nullptr;
    label_view_factory* label_views = nullptr;
    std::vector<std::string> font_families;  // the platform's, for the site-plan text dialog
};

}  // namespace Skorvan
