#pragma once

// What a page that prints needs of the platform before it prints: whether printing is possible at
// all, a new print driver for each time the page is shown, and the label sheet pages.

#include "printing/label_page_interface.h"
#include "printing/print_helper_interface.h"

#include <memory>
#include <string_view>

namespace Skorvan {

class debug_log;

namespace DataModels {
class application_settings;
}

class print_support {
public:
    virtual ~print_support() = default;

    // The platform's print manager can print.
    virtual bool is_supported() const = 0;
    // A new unregistered print driver over the host page's printing canvas.
    virtual std::unique_ptr<print_helper_driver> create_print_helper(const debug_log& dbg_log,
                                                                     print_helper_interface& host) = 0;
    // A new sheet page of that sheet type ("Avery J8165", "Avery L7654") whose margins come from the
    // stored label settings; none for a type the system has no sheet for.
    virtual std::shared_ptr<label_page_interface> create_label_page(std::string_view label_type,
                                                                    DataModels::application_settings& app_settings) = 0;
};

// A system without printing: pages that print hide their print commands.
class no_print_support final : public print_support {
public:
    bool is_supported() const override { return false; }
    std::unique_ptr<print_helper_driver> create_print_helper(const debug_log&, print_helper_interface&) override
    {
        return nullptr;
    }
    std::shared_ptr<label_page_interface> create_label_page(std::string_view, DataModels::application_settings&) override
    {
        return nullptr;
    }
};

}  // namespace Skorvan
