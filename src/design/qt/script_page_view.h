#pragma once

// The widgets of one script page. So far the header (title, client, location, date, time,
// adaptive firing, save and close), the off-screen printing canvas and the two surfaces, on the
// tabs "Design" (the timeline) and "Site plan"; a call for an element it does not have yet is noted
// in the log and ignored. The view keeps its page alive: the page object lives until this widget
// goes.

#include "design/script_page.h"
#include "design/script_page_view_interface.h"
#include "model/debug_log.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTabWidget;

namespace Skorvan {

class qt_print_canvas;

namespace PlacementSurface {
class placement_surface_widget;
}

class script_page_view final : public QWidget, public script_page_view_interface {
public:
    script_page_view(std::shared_ptr<script_page> page, const debug_log& dbg_log, QWidget* parent = nullptr);
    ~script_page_view() override;

    script_page& page() const { return *page_; }
    QWidget* element(std::string_view name) const;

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
    QWidget* build_header();
    QTabWidget* build_surfaces();
    void keep(QWidget* widget);
    void lacks(std::string_view element, std::string_view call) const;

    std::shared_ptr<script_page> page_;
    const debug_log& dbg_log_;
    std::map<std::string, QWidget*, std::less<>> elements_;
    PlacementSurface::placement_surface_widget* timeline_ = nullptr;
    PlacementSurface::placement_surface_widget* site_plan_ = nullptr;
    qt_print_canvas* printing_canvas_ = nullptr;
    // True while the page writes a control, so the control's change is not taken for the user's.
    bool page_writing_ = false;
};

}  // namespace Skorvan
