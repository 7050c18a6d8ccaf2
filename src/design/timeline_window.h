#pragma once

// The arithmetic of the timeline's visible time window, apart from the page so each rule can be
// checked on its own: zooming about a time, scrolling by a second, the range typed into the two
// boxes, and "view all". Times are seconds.

#include <optional>
#include <string_view>

namespace Skorvan {

struct timeline_window {
    double from = 0.0;
    double to = 0.0;

    double width() const { return to - from; }
    bool operator==(const timeline_window&) const = default;
};

// The narrowest window zooming gives, and the width a typed range must exceed.
inline constexpr double timeline_window_min_width = 1.0;
// A zoom step: in shrinks the window by this share, out grows it by it.
inline constexpr double timeline_zoom_step = 0.2;
// A scroll step.
inline constexpr double timeline_scroll_step = 1.0;

// Direction -1 zooms in, +1 out. A time inside the window keeps its relative place and the width
// never falls below a second; a time outside only centres the window on it. The start never
// falls below 0, the width staying as computed.
timeline_window timeline_zoom(const timeline_window& window, double direction, double time);

// One second earlier, or to 0 with the width kept when less than a second is left.
timeline_window timeline_scroll_left(const timeline_window& window);
// One second later, without limit.
timeline_window timeline_scroll_right(const timeline_window& window);

// The window the two range boxes hold: none when either is no number or the range is not wider
// than a second. A negative start is taken.
std::optional<timeline_window> timeline_typed_range(std::string_view from_text, std::string_view to_text);

// From 0 to the script's end, at least a second wide.
timeline_window timeline_view_all(double script_length);

}  // namespace Skorvan
