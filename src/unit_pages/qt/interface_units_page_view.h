#pragma once

#include "unit_pages/interface_units_page_view_interface.h"
#include "unit_pages/qt/unit_list_view.h"

class QToolButton;

namespace Skorvan {

// The widgets of the interface units page: the buttons "iu_scan_new" and "iu_delete" above the
// navigation view of the units found.
class interface_units_page_view final : public unit_list_view<interface_units_page_view_interface> {
public:
    explicit interface_units_page_view(QWidget* parent = nullptr);

    void set_ui_buttons_enabled(bool enabled) override;

private:
    QToolButton* iu_scan_new_;
    QToolButton* iu_delete_;
};

}  // namespace Skorvan
