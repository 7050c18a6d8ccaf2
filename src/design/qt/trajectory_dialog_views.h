#pragma once

// The Qt views of the trajectory dialog and the sequence visualiser, and their registration with
// the logic dialog service. Widgets carry the names the logic uses ("positions_grid_view",
// "wind_speed_text_box", "variance_err_image", "visualise_canvas", "time_textblock").

#include "design/sequence_visualiser.h"
#include "design/trajectory_dialog.h"
#include "platform/qt/qt_logic_dialog_service.h"

#include <vector>

class QGraphicsLineItem;
class QGraphicsScene;
class QGraphicsView;
class QItemSelection;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

namespace Skorvan {

void register_trajectory_dialog_views(qt_logic_dialog_service& dialogs);

// The positions as tiles of names, all selected when shown; the two boxes with their marks.
class trajectory_dialog_qt_view final : public logic_dialog_view, public trajectory_dialog_view {
public:
    trajectory_dialog_qt_view(trajectory_dialog& logic, QWidget* parent);
    ~trajectory_dialog_qt_view() override;

    void dialog_changed() override { refresh(); }

private:
    void refresh() override;
    void show_selection();
    // The user's selection, kept in the order it was made.
    void selection_changed(const QItemSelection& selected, const QItemSelection& deselected);

    trajectory_dialog& logic_;
    QListView* positions_ = nullptr;
    QStringListModel* names_ = nullptr;
    QLineEdit* wind_speed_ = nullptr;
    QLineEdit* variance_ = nullptr;
    QLabel* wind_speed_mark_ = nullptr;
    QLabel* variance_mark_ = nullptr;
    QPushButton* primary_ = nullptr;
    bool showing_selection_ = false;
    bool attached_ = false;
};

// The canvas as a scene of the logic's declared size: white labels and one stroke per cue.
class sequence_visualiser_qt_view final : public logic_dialog_view, public sequence_visualiser_view {
public:
    sequence_visualiser_qt_view(sequence_visualiser& logic, QWidget* parent);
    ~sequence_visualiser_qt_view() override;

    void stroke_visibility_changed(std::size_t index, bool visible) override;
    void time_text_changed(const std::string& text) override;

    const std::vector<QGraphicsLineItem*>& strokes() const { return strokes_; }
    QGraphicsScene& scene() const { return *scene_; }

private:
    void build_scene();

    sequence_visualiser& logic_;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* canvas_ = nullptr;
    QLabel* time_ = nullptr;
    std::vector<QGraphicsLineItem*> strokes_;
    bool attached_ = false;
};

}  // namespace Skorvan
