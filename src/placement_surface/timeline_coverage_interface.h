#pragma once

namespace Skorvan {

// What the timeline's coverage strip asks an item: its time span in seconds. The timeline's cue
// items answer it (start = the item's left, duration = its width); the strip ignores items that
// do not implement it.
class timeline_coverage_interface {
public:
    virtual ~timeline_coverage_interface() = default;

    virtual double get_start_time() const = 0;
    virtual double get_duration() const = 0;
    virtual double get_end_time() const = 0;
};

}  // namespace Skorvan
