#pragma once

// timeline_coverage: the strip under the timeline that is lit wherever at least one cue burns.
// It holds one flag per pixel column (lit or collapsed) for the width its widget last reported,
// the window it shows and the timeline items to draw, sorted by start time. The widget
// (coverage_strip_widget) paints the flags and reports its size; everything else is here.
//
//     timeline_coverage coverage;
//     coverage.set_changed_handler([&] { widget.update(); });
//     coverage.canvas_size_changed(1920, 8);          // from the widget's resize
//     coverage.redraw(0.0, 300.0, sorted_items);      // 300 s over 1920 columns
//     coverage.column_lit(10);
//
// Columns are made once per width and only lit or collapsed afterwards; columns beyond a smaller
// width are kept, collapsed. A redraw walks the columns and the sorted items once. Items that are
// no timeline_coverage_interface (sequence bars, the waveform) are passed over. UI thread only.

#include "placement_surface/placement_item.h"
#include "placement_surface/visual_basics.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Skorvan {

class timeline_coverage {
public:
    using item_list = PlacementSurface::placement_item::item_list;

    // The strip's background, and the colour of a lit column.
    static constexpr PlacementSurface::argb background_brush = 0xFF808080U;  // grey
    static constexpr PlacementSurface::argb lit_brush = PlacementSurface::named_colours::light_grey;

    // -1 when a starts before b, 0 at the same left, otherwise 1.
    static int ascending_time_sort(const PlacementSurface::placement_item& a, const PlacementSurface::placement_item& b);
    // Sorts items by ascending_time_sort, keeping the order of equal starts.
    static void sort_by_time(item_list& items);

    // Stores the window and the items (sorted by start time), then draws.
    void redraw(double visible_start_time, double visible_duration, item_list items);
    // Draws with the stored window and items.
    void redraw();
    // The strip's new size in pixels: columns are made up to the new width, then it draws.
    void canvas_size_changed(double width, double height);

    // Called after every redraw, to repaint.
    void set_changed_handler(std::function<void()> handler) { changed_ = std::move(handler); }

    double visible_start_time() const { return visible_start_time_; }
    double visible_duration() const { return visible_duration_; }
    const item_list& items() const { return items_; }
    // Whole pixel columns of the width last reported.
    std::size_t actual_width() const { return actual_width_; }
    double actual_height() const { return actual_height_; }
    // Every column made so far (at least the width), index = column.
    std::size_t column_count() const { return lit_.size(); }
    bool column_lit(std::size_t column) const { return column < lit_.size() && lit_[column] != 0; }
    // The lit columns' indexes, for tests and logs.
    std::vector<std::size_t> lit_columns() const;

private:
    double visible_start_time_ = 0.0;
    double visible_duration_ = 0.0;
    item_list items_;
    std::size_t actual_width_ = 0;
    double actual_height_ = 0.0;
    std::vector<std::uint8_t> lit_;
    std::function<void()> changed_;
};

}  // namespace Skorvan
