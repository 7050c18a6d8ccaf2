#pragma once

// The Qt views of the site-plan setup dialogs, one per logic class, and their registration with
// the logic dialog service. Widgets carry the names the logic uses.

#include "placement_surface/ellipse_placement_item_setup_dialog.h"
#include "placement_surface/image_placement_item_setup_dialog.h"
#include "placement_surface/line_placement_item_setup_dialog.h"
#include "placement_surface/position_placement_item_setup_dialog.h"
#include "placement_surface/qt/qt_setup_dialog_view.h"
#include "placement_surface/rectangle_placement_item_setup_dialog.h"
#include "placement_surface/site_plan_setup_dialog.h"
#include "placement_surface/text_placement_item_setup_dialog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace Skorvan {

// The platform's font families, for the text dialog's list.
std::vector<std::string> installed_font_families();

void register_site_plan_dialog_views(qt_logic_dialog_service& dialogs);

// The ellipse's and the rectangle's dialogs: the shared boxes and pickers under the kind's title.
class qt_bordered_shape_setup_dialog_view final : public qt_setup_dialog_view {
public:
    qt_bordered_shape_setup_dialog_view(bordered_shape_setup_dialog& logic, QWidget* parent);
};

class qt_position_placement_item_setup_dialog_view final : public qt_setup_dialog_view {
public:
    qt_position_placement_item_setup_dialog_view(position_placement_item_setup_dialog& logic, QWidget* parent);

private:
    void own_controls(QVBoxLayout& above, QVBoxLayout& beside) override;
    void refresh_own() override;

    position_placement_item_setup_dialog& logic_;
    QCheckBox* show_name_ = nullptr;
};

class qt_line_placement_item_setup_dialog_view final : public qt_setup_dialog_view {
public:
    qt_line_placement_item_setup_dialog_view(line_placement_item_setup_dialog& logic, QWidget* parent);

private:
    void own_controls(QVBoxLayout& above, QVBoxLayout& beside) override;
    void refresh_own() override;

    line_placement_item_setup_dialog& logic_;
    QListWidget* styles_ = nullptr;
};

// Shows a picture file in a preview label; tells `failed` when the file cannot be shown.
class picture_preview {
public:
    explicit picture_preview(QLabel* label) : label_(label) {}
    // Returns false when the file could not be read as a picture.
    bool show(const std::optional<std::filesystem::path>& file, bool clear_when_none);

private:
    QLabel* label_;
    std::optional<std::filesystem::path> shown_;
};

class qt_image_placement_item_setup_dialog_view final : public qt_setup_dialog_view {
public:
    qt_image_placement_item_setup_dialog_view(image_placement_item_setup_dialog& logic, QWidget* parent);

private:
    void own_controls(QVBoxLayout& above, QVBoxLayout& beside) override;
    void refresh_own() override;

    image_placement_item_setup_dialog& logic_;
    std::optional<picture_preview> preview_;
};

class qt_site_plan_setup_dialog_view final : public qt_setup_dialog_view {
public:
    qt_site_plan_setup_dialog_view(site_plan_setup_dialog& logic, QWidget* parent);

private:
    void own_controls(QVBoxLayout& above, QVBoxLayout& beside) override;
    void refresh_own() override;

    site_plan_setup_dialog& logic_;
    std::optional<picture_preview> preview_;
};

class qt_text_placement_item_setup_dialog_view final : public qt_setup_dialog_view {
public:
    qt_text_placement_item_setup_dialog_view(text_placement_item_setup_dialog& logic, QWidget* parent);

private:
    void own_controls(QVBoxLayout& above, QVBoxLayout& beside) override;
    void refresh_own() override;
    void add_alignment_button(QLayout& row, const char* name, const char* text,
                              text_placement_item_setup_dialog::alignment_button which);

    text_placement_item_setup_dialog& logic_;
    class QLineEdit* text_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    std::vector<std::pair<QToolButton*, text_placement_item_setup_dialog::alignment_button>> alignments_;
    QListWidget* families_ = nullptr;
    QListWidget* weights_ = nullptr;
    QListWidget* wraps_ = nullptr;
};

}  // namespace Skorvan
