#pragma once

// Held by the save, the two exports and the load while they run: their buttons stay off and a
// second file command started meanwhile does nothing. A page destroyed meanwhile is left alone.

#include "design/script_page.h"

#include <memory>
#include <utility>

namespace Skorvan {

class script_page::file_work_guard {
public:
    file_work_guard(script_page& page, std::weak_ptr<bool> alive) : page_(page), alive_(std::move(alive))
    {
        page_.file_work_running_ = true;
        page_.file_work_buttons_enable(false);
    }
    file_work_guard(const file_work_guard&) = delete;
    file_work_guard& operator=(const file_work_guard&) = delete;
    ~file_work_guard()
    {
        if (!alive_.expired()) {
            page_.file_work_running_ = false;
            page_.file_work_buttons_enable(true);
        }
    }

private:
    script_page& page_;
    std::weak_ptr<bool> alive_;
};

}  // namespace Skorvan
