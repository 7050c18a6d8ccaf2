#pragma once

#include <memory>

namespace Skorvan {

class print_body_view_interface;
class print_report_view_interface;

// Makes the elements of report pages: the Qt application gives widget trees, tests give
// recording views.
class print_report_view_factory {
public:
    virtual ~print_report_view_factory() = default;

    virtual std::unique_ptr<print_report_view_interface> make_report_view() = 0;
    virtual std::unique_ptr<print_body_view_interface> make_body_view() = 0;
};

}  // namespace Skorvan
