#pragma once

// A preview of a sequence before it is applied: a label per position across a canvas and one
// coloured stroke per cue, pointing the cue's way, shown from the cue's time until its effect
// ends, on a clock of the dialog's own started at the first cue. The primary button plays (again
// from the first cue) and keeps the dialog open; the secondary button and dismissing stop the
// clock and the tick. Nothing of the script is touched.
//
//     sequence_visualiser v(log, seq, seq->visualise_cues(), dispatcher, monotonic);
//     v.button_pressed(logic_dialog_result::primary);   // playing; the 10 ms tick shows strokes

#include "firing/computer_fire_timer.h"
#include "model/colour_brush.h"
#include "model/cue.h"
#include "model/debug_log.h"
#include "model/sequence.h"
#include "model/time_source.h"
#include "platform/logic_dialog_service.h"
#include "platform/ui_dispatcher.h"
#include "platform/ui_timer.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Skorvan {

class sequence_visualiser_view {
public:
    virtual ~sequence_visualiser_view() = default;
    virtual void stroke_visibility_changed(std::size_t index, bool visible) = 0;
    virtual void time_text_changed(const std::string& text) = 0;
};

// A position's name centred under its column, at half the canvas height.
struct visualiser_label {
    std::string text;
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
};

// A cue's stroke: from (x1, y1) to (x2, y2) pointing left, turned clockwise by `rotation` degrees
// about (x1, y1), so 90 points up; tip_x, tip_y is where the turned stroke ends.
struct visualiser_stroke {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double rotation = 0.0;
    double tip_x = 0.0;
    double tip_y = 0.0;
    double offset = 0.0;  // moved right from its position so overlapping cues stay apart
    DataModels::colour_brush brush;
    bool visible = false;
};

class sequence_visualiser final : public logic_dialog {
public:
    static constexpr double canvas_width = 800.0;
    static constexpr double canvas_height = 400.0;
    static constexpr double stroke_thickness = 5.0;
    static constexpr double overlap_offset = 5.0;
    static constexpr std::chrono::milliseconds tick_interval{10};
    static constexpr const char* primary_button_text = "Play";
    static constexpr const char* secondary_button_text = "Close";

    sequence_visualiser(debug_log& dbg_log, std::shared_ptr<DataModels::sequence> sequence,
                        std::vector<std::shared_ptr<DataModels::cue>> cues, ui_dispatcher& dispatcher,
                        const monotonic_time_source& monotonic);
    ~sequence_visualiser() override;
    sequence_visualiser(const sequence_visualiser&) = delete;
    sequence_visualiser& operator=(const sequence_visualiser&) = delete;

    void set_view(sequence_visualiser_view* view) { view_ = view; }

    const std::string& title() const { return title_; }
    const std::vector<visualiser_label>& labels() const { return labels_; }
    const std::vector<visualiser_stroke>& cue_lines() const { return cue_lines_; }
    const std::vector<std::shared_ptr<DataModels::cue>>& sequence_cues() const { return sequence_cues_; }
    const std::string& time_text() const { return time_text_; }
    // The horizontal place of a position's column, by name; 0 for a name the sequence lacks.
    double position_placement(const std::string& name) const;
    int visualise_index() const { return visualise_index_; }
    int visualised() const { return visualised_; }
    bool clock_running();
    bool ticking() const { return tick_->is_running(); }

    // Primary plays and keeps the dialog open; the secondary and close buttons stop and close.
    bool button_pressed(logic_dialog_result button) override;
    // The dialog went away without a button (Escape, the close box, its page destroyed).
    void dismissed() { stop(); }

    void timeline_playback_ui_update_tick();

private:
    void place_positions();
    void draw_cue_lines();
    void play();
    void stop();
    void show_stroke(std::size_t index, bool visible);

    debug_log& dbg_log_;
    std::vector<std::shared_ptr<DataModels::cue>> sequence_cues_;
    std::shared_ptr<DataModels::sequence> sequence_;
    std::unordered_map<std::string, double> position_placements_;
    std::vector<visualiser_label> labels_;
    std::vector<visualiser_stroke> cue_lines_;
    int visualise_index_ = 0;
    int visualised_ = 0;
    computer_fire_timer timeline_playback_timer_;
    std::unique_ptr<ui_timer> tick_;
    std::string title_;
    std::string time_text_;
    sequence_visualiser_view* view_ = nullptr;
};

}  // namespace Skorvan
