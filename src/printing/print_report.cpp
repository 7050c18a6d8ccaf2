/*
 * Passes titles, page number, size and grid requests straight to the view and keeps the bodies it
 * is given, so that unloading reaches each body and pending content is asked of them in order. The
 * view is used without a check from the constructor on, so it must not be null.
 */
#include "printing/print_report.h"

#include <utility>

namespace Skorvan {

print_report::print_report(std::unique_ptr<print_report_view_interface> view, const std::string& title,
                           const std::string& description)
    : view_(std::move(view))
{
    // The parameter was moved from above; from here on only view_ holds the view.
    view_->set_title_text(title);
    view_->set_description_text(description);
}

print_report::~print_report()
{
    // The bodies' grids live inside the frame's elements: they go first.
    bodies_.clear();
}

void print_report::set_body(std::unique_ptr<print_report_body> body)
{
    // The elements are handed over first: push_back empties body, and calling it afterwards would
    // dereference null.
    view_->add_body(body->body_element());
    bodies_.push_back(std::move(body));
}

print_report_body* print_report::get_body() const
{
    return bodies_.empty() ? nullptr : bodies_.front().get();
}

void print_report::page_number_set(std::int32_t page, std::int32_t count)
{
    view_->set_page_number_text("Page " + std::to_string(page) + " of " + std::to_string(count));
}

void print_report::set_size(double width, double height)
{
    view_->set_page_size(width, height);
}

print_body_grid* print_report::find_body_grid()
{
    return view_->body_grid();
}

void print_report::unloaded()
{
    for (const auto& body : bodies_) {
        body->print_body_report_unloaded();
    }
}

bool print_report::content_pending() const
{
    // One waiting body is enough to hold the page back; a frame without bodies is never pending.
    for (const auto& body : bodies_) {
        if (body->content_pending()) {
            return true;
        }
    }
    return false;
}

print_element* print_report::platform_element()
{
    return view_->platform_element();
}

}  // namespace Skorvan
