#pragma once

// The frame of every printed report page and of the printed site plan: the report's title, a
// one-line description of the show, the page number, two logos and a body. A frame and its body
// are made for one page of one pagination and live until the page leaves the printing canvas.
//
// Report pages come from make_report_page (report_jobs.h); the site plan page is a frame titled
// "Site plan" given its own print_report_body, made on the same report view factory, and gets
// page_number_set(1, 1) like any report page.

#include "platform/print_page.h"
#include "printing/print_report_body.h"
#include "printing/print_report_view_interface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

class print_report final : public print_page {
public:
    print_report(std::unique_ptr<print_report_view_interface> view, const std::string& title, const std::string& description);
    ~print_report() override;

    // Appends the body to "report_body"; the frame keeps it.
    void set_body(std::unique_ptr<print_report_body> body);
    // The first body given, or null.
    print_report_body* get_body() const;
    // "Page 2 of 3".
    void page_number_set(std::int32_t page, std::int32_t count);

    void set_size(double width, double height) override;
    print_body_grid* find_body_grid() override;
    void unloaded() override;
    print_element* platform_element() override;
    bool content_pending() const override;

private:
    std::unique_ptr<print_report_view_interface> view_;
    std::vector<std::unique_ptr<print_report_body>> bodies_;
};

}  // namespace Skorvan
