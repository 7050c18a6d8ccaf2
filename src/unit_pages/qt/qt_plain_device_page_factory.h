#pragma once

#include "unit_pages/plain_device_page_factory.h"

namespace Skorvan {

// The plain device pages with their widget: one centred text saying the unit's page is not
// available yet. The widgets have no parent until the list page's navigation view takes them.
class qt_plain_device_page_factory final : public plain_device_page_factory {
protected:
    QWidget* make_widget(const std::string& not_available_text) override;
};

}  // namespace Skorvan
