#pragma once

#include "unit_pages/unit_log_view_page_view_interface.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace Skorvan {

class html_view;

// The widgets of a unit log viewer: the status line and the close button above the web view that
// shows the log's HTML page.
class unit_log_view_page_view final : public QWidget, public unit_log_view_page_view_interface {
public:
    explicit unit_log_view_page_view(QWidget* parent = nullptr);

    void set_handlers(unit_log_view_page_view_handlers handlers) override;
    void show_status_text(const std::string& text) override;
    void navigate_to_string(const std::string& html) override;

    html_view* log_web_view() const { return log_web_view_; }
    QLabel* log_status_text_block() const { return log_status_text_block_; }
    QPushButton* close_log() const { return close_log_; }

private:
    unit_log_view_page_view_handlers handlers_;
    html_view* log_web_view_;
    QLabel* log_status_text_block_;
    QPushButton* close_log_;
};

}  // namespace Skorvan
