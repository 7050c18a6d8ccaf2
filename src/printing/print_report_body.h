#pragma once

namespace Skorvan {

class print_element;

// What a report page frame holds below its header: one of the seven report grids
// (report_grid_body) or the printed site plan. A site-plan body gives the frame its own widget
// (a qt_print_element in the Qt application) and releases its copied items when unloaded.
class print_report_body {
public:
    virtual ~print_report_body() = default;

    // The elements the frame puts into its "report_body"; null for a body that only exists in
    // tests.
    virtual print_element* body_element() = 0;
    // The page left the live layout: the body lets go of what it shows.
    virtual void print_body_report_unloaded() = 0;
    // The body still waits for something it shows to arrive (a picture read in the background).
    virtual bool content_pending() const { return false; }
};

}  // namespace Skorvan
