#pragma once

#include "platform/executor.h"
#include "platform/ui_dispatcher.h"
#include "unit_pages/unit_log_view_page_factory.h"

class QWidget;

namespace Skorvan {

// Makes unit log viewers with their widgets, as children of `owner` until a navigation view takes
// them; their background work runs on `work`.
class qt_unit_log_view_page_factory final : public unit_log_view_page_factory {
public:
    qt_unit_log_view_page_factory(QWidget* owner, ui_dispatcher& dispatcher, executor& work);

    made_unit_log_view_page make_unit_log_view_page(const debug_log& dbg_log, unit_log_content log_content,
                                                    unit_log_view_page_events& events) override;

private:
    QWidget* owner_;
    ui_dispatcher& dispatcher_;
    executor& work_;
};

}  // namespace Skorvan
