#pragma once

#include "unit_pages/device_page_factory.h"

#include <string>

namespace Skorvan {

// Makes the plain device pages. Without widgets here, for tests; the Qt factory gives each page
// a widget that shows its text.
class plain_device_page_factory : public device_page_factory {
public:
    made_interface_unit_page make_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit) override;
    made_firing_unit_page make_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit) override;

protected:
    // The widget of a page that says `not_available_text`; none by default.
    virtual QWidget* make_widget(const std::string& not_available_text);
};

}  // namespace Skorvan
