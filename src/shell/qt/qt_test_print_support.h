#pragma once

// The settings page's test print in the Qt application: a print pipeline over a printing canvas
// of the page, and the Avery label sheets drawn as widgets.

#include "platform/qt/qt_print_canvas.h"
#include "printing/qt/qt_label_view_factory.h"
#include "shell/test_print_support.h"

#include <memory>
#include <string_view>

class QWidget;

namespace Skorvan {

class qt_test_print_support final : public test_print_support {
public:
    // The printing canvas is a hidden window of `host_page`.
    explicit qt_test_print_support(QWidget* host_page);
    ~qt_test_print_support() override;
    qt_test_print_support(const qt_test_print_support&) = delete;
    qt_test_print_support& operator=(const qt_test_print_support&) = delete;

    std::unique_ptr<test_print_pipeline> create_print_helper(debug_log& dbg_log, print_helper_interface& host,
                                                             print_manager& manager) override;
    std::shared_ptr<label_page_interface> create_label_page(std::string_view label_type,
                                                            DataModels::application_settings& app_settings) override;

private:
    std::unique_ptr<qt_print_canvas> canvas_;
    qt_label_view_factory views_;
};

}  // namespace Skorvan
