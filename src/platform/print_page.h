#pragma once

// What the print pipeline needs of a printed sheet and of the canvas that lays sheets out. A sheet
// is a tree of elements (in the Qt application a QWidget tree whose objectNames are the element
// names); the pipeline only sizes the sheet and its "body_grid" and never looks further inside.
//
// The report pages (print_report) implement print_page; the label sheets and the printed site
// plan do too: a label sheet is a print_page of its own whose "body_grid" holds the label cells,
// and the site plan is a print_report holding a site-plan body. In the Qt application a page's
// platform_element() is a qt_print_element (platform/qt) whose widget the canvas lays out and
// the print document paints; tests use tests/support/recording_print_canvas.h.

#include <memory>

namespace Skorvan {

// The element named "body_grid": the area the pipeline sizes to the printable part of the sheet.
class print_body_grid {
public:
    virtual ~print_body_grid() = default;

    // Device-independent pixels (1/96 inch).
    virtual void set_size(double width, double height) = 0;
};

// A sheet's own elements as the platform lays them out and paints them (in the Qt application a
// QWidget tree). Only platform code looks inside.
class print_element {
public:
    virtual ~print_element() = default;
};

class print_page {
public:
    virtual ~print_page() = default;

    // The whole sheet, in device-independent pixels.
    virtual void set_size(double width, double height) = 0;
    // The sheet's "body_grid", or null when the sheet has none (a faulty page).
    virtual print_body_grid* find_body_grid() = 0;
    // The sheet has left the live layout (its canvas removed it): it lets go of what it shows, so
    // a finished job keeps no references to the host's lists.
    virtual void unloaded() = 0;
    // The sheet's element tree for the platform's canvas and print document; null for a sheet that
    // only exists in tests.
    virtual print_element* platform_element() { return nullptr; }
    // The sheet still waits for content read in the background (the site plan's pictures); the
    // print document lets such reads finish before it paints the sheet.
    virtual bool content_pending() const { return false; }
};

// A hidden area of the host page that holds the sheets of the current job, so they take part in
// layout and every element has its real size before the host fills it.
class print_canvas {
public:
    virtual ~print_canvas() = default;

    // The sheet becomes the canvas's last child; the canvas keeps it until remove_all_pages.
    virtual void append_page(std::shared_ptr<print_page> page) = 0;
    // Removes every sheet, calling unloaded() on each as it goes.
    virtual void remove_all_pages() = 0;
    // Lays out one sheet the canvas holds, so its elements have their sizes before the host fills
    // it; the sheets already laid out are left as they are.
    virtual void lay_out_page(print_page& page) = 0;
    // Invalidates the measure of the canvas and runs a complete layout pass over its sheets.
    virtual void update_layout() = 0;
};

}  // namespace Skorvan
