#pragma once

// The printing canvas of a host page: a window of the page that is never shown on screen, so the
// sheets of a job are real, laid-out widgets with their actual sizes while nobody sees them. A
// sheet that builds its widgets on demand (qt_on_demand_print_element) is held without them and
// builds them here only while it is painted.

#include "platform/print_page.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace Skorvan {

class qt_print_canvas final : public QWidget, public print_canvas {
public:
    explicit qt_print_canvas(QWidget* host_page = nullptr);
    ~qt_print_canvas() override;

    void append_page(std::shared_ptr<print_page> page) override;
    void remove_all_pages() override;
    void lay_out_page(print_page& page) override;
    void update_layout() override;

    std::size_t page_count() const { return pages_.size(); }

private:
    std::vector<std::shared_ptr<print_page>> pages_;
};

}  // namespace Skorvan
