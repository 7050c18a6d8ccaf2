#pragma once

// The trajectory dialog: which positions get zones, the wind speed and the angle variance. It
// offers the positions that have a cue whose flight can be computed, all selected when the list
// first shows, and keeps the selection in the order the user made it. Confirming checks the wind
// (a number) and then the variance (a number from 0 to 8); a failing box is marked and the dialog
// stays open.
//
//     trajectory_dialog d(page_positions, 0.0, 0.0, cues);
//     d.positions_grid_view_loaded();            // every offered position selected
//     d.set_variance_text("8.5");
//     d.button_pressed(logic_dialog_result::primary);   // false: the variance is marked

#include "model/cue.h"
#include "model/observable_collection.h"
#include "model/position.h"
#include "platform/logic_dialog_service.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

class trajectory_dialog_view {
public:
    virtual ~trajectory_dialog_view() = default;
    // Texts, marks, tooltips or the selection changed.
    virtual void dialog_changed() = 0;
};

class trajectory_dialog final : public logic_dialog {
public:
    static constexpr const char* title = "Trajectory zones";
    static constexpr const char* primary_button_text = "Show zones";
    static constexpr const char* close_button_text = "Cancel";
    static constexpr const char* wind_speed_label = "Wind speed (mph)";
    static constexpr const char* variance_label = "Variance (degrees)";
    static constexpr const char* variance_too_large = "Variance too large";
    static constexpr const char* variance_too_small = "Variance too small";

    trajectory_dialog(const observable_collection<DataModels::position>& page_positions, double wind_speed,
                      double variance, const observable_collection<DataModels::cue>& page_cues);
    trajectory_dialog(const trajectory_dialog&) = delete;
    trajectory_dialog& operator=(const trajectory_dialog&) = delete;

    void set_view(trajectory_dialog_view* view) { view_ = view; }

    // The positions offered, in the page's order, and the names the list shows.
    const std::vector<std::shared_ptr<DataModels::position>>& positions_list() const { return positions_list_; }
    std::vector<std::string> position_names() const;

    const std::string& wind_speed_text() const { return wind_speed_text_; }
    const std::string& variance_text() const { return variance_text_; }
    void set_wind_speed_text(std::string text) { wind_speed_text_ = std::move(text); }
    void set_variance_text(std::string text) { variance_text_ = std::move(text); }

    bool wind_speed_error_shown() const { return wind_speed_error_shown_; }
    bool variance_error_shown() const { return variance_error_shown_; }
    // The variance mark's tooltip; empty when the text is no number.
    const std::string& variance_error_text() const { return variance_error_text_; }
    bool primary_enabled() const { return primary_enabled_; }

    // Rows of positions_list selected, in the order they were selected.
    const std::vector<std::size_t>& selected_rows() const { return selected_rows_; }
    void set_selected_rows(std::vector<std::size_t> rows);
    // The dialog's content showed: marks collapsed.
    void page_loaded() { clear_errors(); }
    // The list showed: every offered position selected, in list order.
    void positions_grid_view_loaded();
    // A new list of the selected positions, in selection order.
    std::vector<std::shared_ptr<DataModels::position>> get_selected_positions() const;

    // The values confirmed; the ones passed in until then.
    double wind_speed() const { return wind_speed_; }
    double variance() const { return variance_; }

    bool button_pressed(logic_dialog_result button) override;
    void clear_errors();

private:
    bool check_fields();
    void notify() const;

    trajectory_dialog_view* view_ = nullptr;
    std::vector<std::shared_ptr<DataModels::position>> positions_list_;
    std::vector<std::size_t> selected_rows_;
    std::string wind_speed_text_;
    std::string variance_text_;
    double wind_speed_ = 0.0;
    double variance_ = 0.0;
    bool wind_speed_error_shown_ = false;
    bool variance_error_shown_ = false;
    std::string variance_error_text_;
    bool primary_enabled_ = true;
};

}  // namespace Skorvan
