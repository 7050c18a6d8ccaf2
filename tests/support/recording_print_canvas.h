#pragma once

// A printing canvas and a printed sheet for tests of the print pipeline and its hosts: the canvas
// keeps its sheets in order, notes each sheet laid out alone and counts passes over all of them; the sheet records the sizes it was given.

#include "platform/print_page.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Skorvan::testing {

class recording_body_grid final : public print_body_grid {
public:
    void set_size(double w, double h) override
    {
        width = w;
        height = h;
    }
    double width = 0;
    double height = 0;
};

class recording_print_page final : public print_page {
public:
    explicit recording_print_page(bool with_body_grid = true) : with_body_grid_(with_body_grid) {}

    void set_size(double w, double h) override
    {
        width = w;
        height = h;
    }
    print_body_grid* find_body_grid() override { return with_body_grid_ ? &grid : nullptr; }
    void unloaded() override { ++unload_count; }

    double width = 0;
    double height = 0;
    recording_body_grid grid;
    int unload_count = 0;

private:
    bool with_body_grid_;
};

class recording_print_canvas final : public print_canvas {
public:
    void append_page(std::shared_ptr<print_page> page) override { children.push_back(std::move(page)); }
    void remove_all_pages() override
    {
        auto removed = std::move(children);
        children.clear();
        for (const auto& page : removed) {
            page->unloaded();
        }
    }
    void lay_out_page(print_page& page) override { laid_out_pages.push_back(&page); }
    void update_layout() override { ++layout_passes; }

    bool holds(const print_page* page) const
    {
        return std::any_of(children.begin(), children.end(), [page](const auto& child) { return child.get() == page; });
    }

    std::vector<std::shared_ptr<print_page>> children;
    // Each sheet laid out on its own, in order.
    std::vector<const print_page*> laid_out_pages;
    // Passes over every sheet.
    int layout_passes = 0;
};

}  // namespace Skorvan::testing
