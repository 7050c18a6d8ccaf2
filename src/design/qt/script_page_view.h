#pragma once

// The widgets of one script page, built in code section by section (the builders live in
// script_page_view_*.cpp), each element under its name, and hooked to the page's controller
// (hook_up). The tabs: "Design" (the timeline, the sequence editor and the cues), "Site plan",
// "Wiring and reports" (a tab per report) and "Positions"; the script's header above them and the
// printing canvas off screen. A call for an element the view does not have is noted in the log
// and ignored. The view keeps its page alive: the page object lives until this widget goes.

#include "design/qt/script_page_elements.h"
#include "design/script_page.h"
#include "design/script_page_view_interface.h"
#include "model/debug_log.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace Skorvan {

class qt_print_canvas;

namespace PlacementSurface {
class placement_surface_widget;
}

class script_page_view final : public QWidget, public script_page_view_interface {
public:
    script_page_view(std::shared_ptr<script_page> page, const debug_log& dbg_log, QWidget* parent = nullptr);
    // The controls reach `controller` instead of the page (tests record what they reach).
    script_page_view(std::shared_ptr<script_page> page, script_page_controller& controller, const debug_log& dbg_log,
                     QWidget* parent = nullptr);
    ~script_page_view() override;

    script_page& page() const { return *page_; }
    // The element of this name; std::invalid_argument when the view has none.
    QWidget& named(std::string_view name) const;
    // The element of this name, or null.
    QWidget* element(std::string_view name) const;
    const script_page_elements& elements() const { return controls_; }

    // script_page_view_interface.
    void set_text(std::string_view element, std::string text) override;
    void set_visible(std::string_view element, bool visible) override;
    void set_checked(std::string_view element, bool checked) override;
    void set_icon_glyphs(std::string_view element, std::string_view font_family, std::u32string glyphs) override;
    void set_enabled(std::string_view element, bool enabled) override;
    void set_tooltip(std::string_view element, std::string text) override;
    std::string text(std::string_view element) const override;
    bool is_checked(std::string_view element) const override;
    void set_suggestions(std::string_view element, std::vector<std::string> suggestions) override;
    std::vector<std::size_t> selected_rows(std::string_view element) const override;
    void set_selected_rows(std::string_view element, std::vector<std::size_t> rows) override;
    void set_sort_indicator(std::string_view element, std::string_view column_tag, grid_sort_direction order) override;
    std::string selected_header(std::string_view pivot) const override;
    bool has_focus(std::string_view element) const override;
    void set_focus(std::string_view element) override;
    void open_flyout(std::string_view element) override;
    void set_item_sources(const script_page_item_sources& sources) override;
    void set_cue_count(std::size_t count) override;
    print_canvas& printing_canvas() override;

private:
    // One builder per section of the page, called in the page's document order.
    void build_pivots();
    void build_wiring_and_reports();
    void build_site_plan();
    void build_timeline();
    void build_sequence_step_functions();
    void build_sequence_positions_and_materials();
    void build_cue_material_fields();
    void build_sequence_function_and_numbering();
    void build_cues();
    void build_script_positions_and_safety_groups();
    void build_script_header();
    // Lays the Design tab out once its sections exist.
    void arrange_design_tab();

    // Elements made under their names and kept.
    template <class Widget>
    Widget* make(const char* name, QWidget* parent);
    QPushButton* button(const char* name, const QString& text, QWidget* parent);
    QLineEdit* text_box(const char* name, QWidget* parent);
    QLineEdit* suggestion_box(const char* name, QWidget* parent);
    QLabel* text_block(const char* name, QWidget* parent);
    QLabel* error_image(const char* name, QWidget* parent);
    QProgressBar* progress_ring(const char* name, QWidget* parent);

    void keep(QWidget* widget);
    void lacks(std::string_view element, std::string_view call) const;

    std::shared_ptr<script_page> page_;
    const debug_log& dbg_log_;
    std::map<std::string, QWidget*, std::less<>> elements_;
    script_page_elements controls_;
    // Parts of the layout the builders of later sections fill.
    QWidget* design_tab_ = nullptr;
    QWidget* sequence_editor_ = nullptr;
    QWidget* cues_box_ = nullptr;
    // The flyout under the part-number box: the matching materials and the select button.
    QWidget* part_number_flyout_ = nullptr;
    qt_print_canvas* printing_canvas_ = nullptr;
};

}  // namespace Skorvan
