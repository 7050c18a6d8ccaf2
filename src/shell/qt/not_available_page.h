#pragma once

#include "platform/ui_interface.h"

#include <QWidget>

#include <string>

namespace Skorvan {

// Stands in for a top page that is not part of this build yet: it says so and does nothing else.
class not_available_page final : public QWidget, public ui_interface {
public:
    // `title` names the page in its text ("Design"); `display_name` is what get_display_name
    // returns for the page it stands in for.
    not_available_page(const QString& title, std::string display_name, QWidget* parent = nullptr);

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return display_name_; }
    void becomes_active() override {}
    void becomes_inactive() override {}
    void destroy() override {}

private:
    std::string display_name_;
};

}  // namespace Skorvan
