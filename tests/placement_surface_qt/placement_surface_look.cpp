// Shows a sample timeline on a placement surface in a window, so the canvas can be looked at
// and tried by hand (or screenshotted under a virtual display): hover, click, Shift-click, band,
// drag, wheel zoom about the pointer, Escape to cancel.

#include "model/debug_log.h"
#include "model/ignition_time.h"
#include "model/material_item.h"
#include "model/position.h"
#include "model/sequence.h"
#include "placement_surface/audio_waveform_placement_item.h"
#include "placement_surface/cue_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/pause_point_placement_item.h"
#include "placement_surface/placement_surface.h"
#include "placement_surface/qt/placement_surface_widget.h"
#include "placement_surface/sequence_placement_item.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Skorvan;
using namespace Skorvan::PlacementSurface;

// Builds a fixed set of sequences, a pause point, an audio waveform and a marker in memory and
// puts them on one surface inside a Qt window. The window owns the canvas, the host and the
// surface: the widget passes input on, the surface turns it into host calls, and the host answers
// by writing a status line or by changing the visible time range. The constructor creates the
// widget and the status label first, then sets the visible range, then adds the items. Nothing is
// asserted; the result is judged by eye.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double rows_shown = 150.0;

// Holds the visible time range itself, because the surface only asks for a zoom and leaves the new
// range to its host.
class look_host final : public placememt_surface_interface {
public:
    // Null until the window's constructor sets it, so say() tests it first. The label is a child
    // of the window and outlives the host, which is a member.
    QLabel* status = nullptr;
    // Time under the pointer in seconds, refreshed by mouse_position. zoom() receives only a
    // direction, so this is its sole source for the point to zoom about; before the first move it
    // is 0.
    double cursor = 0.0;
    double from = 0.0;
    double to = 60.0;

    void movement_started(placement_surface&, const item_list& items) override { say("drag of " + count(items)); }
    void movement_moving(placement_surface&, const item_list&) override {}
    void movement_ended(placement_surface&, const item_list& items, double dx, double) override
    {
        say("dragged " + count(items) + " by " + std::to_string(dx) + " s");
    }
    void mouse_clicked(placement_surface&, double x, double) override { say("click at " + std::to_string(x) + " s"); }
    void mouse_position(placement_surface&, double x, double) override { cursor = x; }
    void item_clicked(placement_surface& s, const std::shared_ptr<placement_item>& item) override
    {
        say(item->tooltip_text_get() + "  (" + std::to_string(s.get_selected_placement_items().size()) + " selected)");
    }
    bool zoom(placement_surface& s, double direction) override
    {
        const double width = to - from;
        // Share of the view that lies left of the pointer. Keeping it the same after the change of
        // width holds the time under the pointer still.
        const double f = (cursor - from) / width;
        // Direction 1 widens the view by a fifth and -1 narrows it by a fifth, with a floor of 1
        // s, which also keeps the division above away from zero. From 0..60 with the pointer at
        // 30, direction -1 gives f = 0.5, a width of 48 and a view of 6..54, with 30 still in the
        // middle.
        const double next = std::max(1.0, (1.0 + 0.2 * direction) * width);
        // The view does not start before 0. When this limit applies, the width is kept and the
        // time under the pointer shifts instead.
        from = std::max(0.0, cursor - f * next);
        to = from + next;
        s.set_visibility(from, 0, to - from, rows_shown);
        // True tells the widget that the wheel was used, so the event stays accepted.
        return true;
    }
    item_types get_unselectable_types(placement_surface&) override { return {placement_item_type_sequence}; }
    // Markers and pause points are activated below with the full height of rows_shown, so counting
    // them as obstacles would leave no free row at their times.
    item_types auto_position_ignore_types(placement_surface&) override
    {
        return {placement_item_type_marker, placement_item_type_pause_point};
    }

private:
    static std::string count(const item_list& items) { return std::to_string(items.size()) + " items"; }
    void say(const std::string& text) const
    {
        if (status != nullptr) {
            status->setText(QString::fromStdString(text));
        }
    }
};

class look_window final : public QWidget {
public:
    look_window()
    {
        setWindowTitle("Skorvan");
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel("Placement surface: a sample timeline (wheel zooms, Escape cancels)");
        // Created without a parent; adding it to the layout makes it a child of the window. It
        // refers to canvas_, which therefore has to outlive it.
        view_ = new placement_surface_widget(canvas_);
        view_->setAutoFillBackground(true);
        QPalette palette = view_->palette();
        palette.setColor(QPalette::Window, QColor(32, 32, 32));
        view_->setPalette(palette);
        // The canvas takes the new pixel size first, then the surface recomputes its scaling from
        // it. The lambda captures this, which holds because the destructor deletes the view while
        // canvas_ and surface_ still exist.
        view_->resized = [this](double width, double height) {
            canvas_.set_declared_size(width, height);
            surface_.units_adjust_scaling();
        };
        auto* status = new QLabel(" ");
        host_.status = status;
        layout->addWidget(title);
        layout->addWidget(view_, 1);
        layout->addWidget(status);
        // The third and fourth arguments are a width and a height, not end points, hence the
        // subtraction.
        surface_.set_visibility(host_.from, 0, host_.to - host_.from, rows_shown);
        build_show();
    }

    // The view goes before the canvas it shows.
    ~look_window() override { delete view_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            surface_.cancel_all_item_interaction();
        }
        // The event goes on to QWidget for Escape too, so default key handling still runs.
        QWidget::keyPressEvent(event);
    }

private:
    // Makes a sequence with one position, one material and one cue per step. The setters that
    // shape the cues come before generate_cues(), since show_cues reads the generated list
    // afterwards. The duration is the steps plus one material length: the "opening" sequence gets
    // 1.5 * 6 + 3.0 = 12 s.
    std::shared_ptr<DataModels::sequence> make_sequence(int number, const std::string& hint, double start, int cues,
                                                        double step, const std::shared_ptr<DataModels::material_item>& m)
    {
        auto seq = std::make_shared<DataModels::sequence>(pulse_);
        seq->positions().add(where_);
        seq->sequence_material_items().add(m);
        seq->set_positions_time_step_accel(1.0);
        seq->set_position_time_step_accel(1.0);
        seq->set_positions_material_count(1);
        seq->set_position_step_count(1);
        seq->set_position_material_duplicate(1);
        seq->set_positions_step_count(cues);
        seq->set_positions_time_step(step);
        seq->set_positions_initial_time(start);
        seq->set_sequence_number(number);
        seq->set_sequence_hint(hint);
        seq->generate_cues();
        seq->set_duration(step * cues + m->duration());
        return seq;
    }

    // Gives each generated cue its own item, then adds one collapsed item for the whole sequence,
    // so the cues show and the sequence bar does not. Each model object gets a link to its item
    // through coverage_item before that item is activated.
    void show_cues(const std::shared_ptr<DataModels::sequence>& seq)
    {
        for (const auto& c : seq->generated_cues()) {
            auto item = surface_.get_placement_item<cue_placement_item>();
            c->coverage_item = item;
            item->set_user_visibility(visibility::visible);
            // NaN in place of the first argument gives the cue no row of its own. The list of
            // pause points is passed by address, so pause_points_ must outlive the items.
            item->activate(nan, nan, c, &pause_points_);
        }
        auto seq_item = surface_.get_placement_item<sequence_placement_item>();
        seq->coverage_item = seq_item;
        seq_item->set_user_visibility(visibility::collapsed);
        seq_item->activate(nan, nan, seq, &pause_points_);
        sequences_.push_back(seq);
    }

    void build_show()
    {
        where_->set_position_name("P1");
        auto comet = make_material("Red comet", 1.2, 3.0, false);
        auto mine = make_material("Green mine", 0.2, 1.5, false);
        auto flame = make_material("Flame projector", 0.0, 2.0, true);
        // The cue at 0.5 s with a lift of 1.2 s launches at -0.7 s. Steps of 1.5 s with a duration
        // of 3 s also make neighbouring cues overlap in time, so they cannot share one row.
        show_cues(make_sequence(1, "opening", 0.5, 6, 1.5, comet));  // the first cue launches too early
        show_cues(make_sequence(2, "", 8.0, 10, 0.8, mine));
        show_cues(make_sequence(3, "flames", 14.0, 4, 2.5, flame));
        show_cues(make_sequence(4, "finale", 30.0, 24, 0.5, comet));
        auto pause = std::make_shared<DataModels::sequence>(pulse_);
        pause->set_positions_step_function(DataModels::SEQUENCE_STEP_FUNCTION_PAUSE_POINT);
        pause->set_positions_initial_time(27.0);
        pause->set_sequence_number(5);
        pause->set_sequence_hint("speech");
        // The cue items above received the address of this list while it was still empty.
        pause_points_.add(pause);
        auto pause_item = surface_.get_placement_item<pause_point_placement_item>();
        pause_item->set_user_visibility(visibility::visible);
        pause_item->activate(rows_shown, true, pause);
        sequences_.push_back(pause);

        waveform_ = std::make_shared<audio_waveform>(log_);
        // 60 s at 200 frames per second gives 12000 samples. The frame rate, frame time and
        // duration set below have to agree with this size.
        std::vector<std::int16_t> samples(60 * 200);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / 200.0;
            const double envelope = 0.35 + 0.3 * std::sin(t * 0.7) + 0.2 * std::sin(t * 3.1);
            // The sign flips on each sample, so the wave swings evenly above and below zero. The
            // envelope ranges from about -0.15 to 0.85; the lower clamp of 0.02 keeps quiet
            // stretches as a thin line and stops a negative envelope from growing into a loud one.
            // The largest value, about 27850, fits in 16 bits.
            samples[i] = static_cast<std::int16_t>(std::clamp(envelope, 0.02, 0.95) * 32767.0 * ((i % 2) ? 1 : -1));
        }
        waveform_->frames_per_second = 200;
        waveform_->frames_recorded = static_cast<std::uint32_t>(samples.size());
        waveform_->recorded_frame_time = 1.0 / 200.0;
        waveform_->audio_duration = 60.0;
        waveform_->waveforms = {std::make_shared<const std::vector<std::int16_t>>(samples)};
        auto wave_item = surface_.get_placement_item<audio_waveform_placement_item>();
        wave_item->set_user_visibility(visibility::visible);
        // 110 and 40 add up to the 150 of rows_shown, so these numbers have to change together.
        // The waveform is filled in before this call.
        wave_item->activate(0.0, 110.0, 40.0, "", placement_item_z_order::audio_waveform, true, waveform_);

        auto marker = surface_.get_placement_item<marker_placement_item>();
        marker->set_user_visibility(visibility::visible);
        marker->activate(20.0, rows_shown, "Marker", true, 0, std::numeric_limits<double>::max());
    }

    static std::shared_ptr<DataModels::material_item> make_material(const std::string& description, double lift,
                                                                    double duration, bool is_switch)
    {
        auto m = std::make_shared<DataModels::material_item>();
        m->set_description(description);
        m->set_lift_time(lift);
        m->set_duration(duration);
        m->set_is_switch(is_switch);
        return m;
    }

    // Declaration order matters from here on, as members are destroyed in reverse. The surface
    // goes first, while the canvas, the host, the models and the pause points it was given still
    // exist, and the log outlives the waveform built on it.
    debug_log log_;
    std::shared_ptr<DataModels::ignition_time> pulse_ = std::make_shared<DataModels::ignition_time>();
    std::shared_ptr<DataModels::position> where_ = std::make_shared<DataModels::position>();
    pause_point_sequences pause_points_;
    std::vector<std::shared_ptr<DataModels::sequence>> sequences_;
    std::shared_ptr<audio_waveform> waveform_;
    surface_canvas canvas_;
    look_host host_;
    placement_surface surface_{canvas_, host_};
    // Deleted in the destructor body because QWidget deletes its children only after the members,
    // canvas_ included, are gone. Deleting a child also removes it from its parent, so it is not
    // deleted twice.
    placement_surface_widget* view_ = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Declared after the application, because widgets need one to exist, and so destroyed before
    // it.
    look_window window;
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
