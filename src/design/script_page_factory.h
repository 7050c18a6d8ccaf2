#pragma once

#include "model/script_file.h"

#include <memory>
#include <optional>

class QWidget;

namespace Skorvan {

class script_events;
class script_page;

// A script page and the widget that shows it (none in tests without widgets). The widget keeps the
// page alive: the page object lives until its widget goes, even after it was destroyed.
struct made_script_page {
    std::shared_ptr<script_page> page;
    QWidget* widget = nullptr;
};

// Makes the page of a new script (no file) or of a script file just read, with the shared objects
// and services every script page is given.
class script_page_factory {
public:
    virtual ~script_page_factory() = default;

    virtual made_script_page make_script_page(script_events& events,
                                              std::optional<DataModels::script_file> file) = 0;
};

}  // namespace Skorvan
