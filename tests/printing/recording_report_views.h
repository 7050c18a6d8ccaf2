#pragma once

// Report page elements for tests of the report frame, the bodies and the report paging: each
// view keeps what it was told to show; the body's grid has the geometry the test gives it.

#include "printing/print_body_site_plan_view_interface.h"
#include "printing/print_body_view_interface.h"
#include "printing/print_report_view_factory.h"
#include "printing/print_report_view_interface.h"
#include "support/recording_print_canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

struct grid_geometry {
    double actual_height = 600;
    double column_header_height = 40;
    double row_height = 28;
};

class recording_body_view final : public print_body_view_interface {
public:
    explicit recording_body_view(grid_geometry geometry = {}) : geometry_(geometry) {}

    void show_table(const report_table& table) override { shown = table; }
    double grid_actual_height() const override { return geometry_.actual_height; }
    double column_header_height() const override { return geometry_.column_header_height; }
    double row_height() const override { return geometry_.row_height; }
    print_element* platform_element() override { return nullptr; }

    report_table shown;

private:
    grid_geometry geometry_;
};

class recording_report_view final : public print_report_view_interface {
public:
    void set_title_text(const std::string& text) override { title = text; }
    void set_description_text(const std::string& text) override { description = text; }
    void set_page_number_text(const std::string& text) override { page_number = text; }
    void set_page_size(double w, double h) override
    {
        width = w;
        height = h;
    }
    print_body_grid* body_grid() override { return &grid; }
    void add_body(print_element*) override { ++bodies_added; }
    print_element* platform_element() override { return nullptr; }

    std::string title;
    std::string description;
    std::string page_number;
    double width = 0;
    double height = 0;
    recording_body_grid grid;
    int bodies_added = 0;
};

// The printed site plan's elements: the test plays the grid's size changes.
class recording_site_plan_view final : public print_body_site_plan_view_interface {
public:
    void set_grid_size_changed(size_handler handler) override { grid_size_changed = std::move(handler); }
    void set_canvas_size(double w, double h) override
    {
        canvas_width = w;
        canvas_height = h;
    }
    print_element* platform_element() override { return nullptr; }

    // The grid was given this room, as the page's layout does.
    void grid_resized(double w, double h) const
    {
        if (grid_size_changed) {
            grid_size_changed(w, h);
        }
    }

    size_handler grid_size_changed;
    double canvas_width = -1;
    double canvas_height = -1;
};

// Remembers every view it made, in order; the views live as long as their pages.
class recording_report_view_factory final : public print_report_view_factory {
public:
    std::unique_ptr<print_report_view_interface> make_report_view() override
    {
        auto view = std::make_unique<recording_report_view>();
        report_views.push_back(view.get());
        return view;
    }

    std::unique_ptr<print_body_view_interface> make_body_view() override
    {
        auto view = std::make_unique<recording_body_view>(geometry);
        body_views.push_back(view.get());
        return view;
    }

    std::unique_ptr<print_body_site_plan_view_interface> make_site_plan_view(PlacementSurface::surface_canvas&) override
    {
        auto view = std::make_unique<recording_site_plan_view>();
        site_plan_views.push_back(view.get());
        return view;
    }

    grid_geometry geometry;
    std::vector<recording_report_view*> report_views;
    std::vector<recording_site_plan_view*> site_plan_views;
    std::vector<recording_body_view*> body_views;
};

}  // namespace Skorvan::testing
