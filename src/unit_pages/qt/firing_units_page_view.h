#pragma once

#include "unit_pages/firing_units_page_view_interface.h"
#include "unit_pages/qt/unit_list_view.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace Skorvan {

// The widgets of the firing units page: the buttons "fu_scan_new", "fu_scan_stop" and
// "fu_delete" and the scan's progress panel above the navigation view of the units found. The
// progress ring is a busy progress bar.
class firing_units_page_view final : public unit_list_view<firing_units_page_view_interface> {
public:
    explicit firing_units_page_view(QWidget* parent = nullptr);

    void set_scan_new_enabled(bool enabled) override;
    void set_scan_stop_enabled(bool enabled) override;
    void set_delete_enabled(bool enabled) override;
    void set_progress_panel_visible(bool visible) override;
    void set_progress_ring_active(bool active) override;
    void set_progress_text(const std::string& text) override;
    void set_total_text(const std::string& text) override;

private:
    QToolButton* fu_scan_new_;
    QToolButton* fu_scan_stop_;
    QToolButton* fu_delete_;
    QWidget* unit_scan_progress_panel_;
    QProgressBar* unit_scan_progress_ring_;
    QLabel* unit_scan_progress_textblock_;
    QLabel* unit_scan_total_textblock_;
};

}  // namespace Skorvan
