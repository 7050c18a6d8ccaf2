#pragma once

#include "firing/firing_page.h"
#include "firing/firing_page_view_interface.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QDialog;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

namespace Skorvan {

class qt_content_dialog_service;
class logic_dialog_view;
class firing_unit_test_view;
class pause_points_model;
class pin_board_view;
class safety_groups_model;
class show_rows_model;

// The firing page's services, given the dialog service the view shows the page's dialogs with.
using firing_page_services_for = std::function<firing_page_services(content_dialog_service& page_dialogs)>;

// The widgets of the firing page and the page's logic, which they own. Every widget the logic
// names carries that name as its object name ("arm_disarm_button", "overall_state_textblock", ...);
// the view applies the texts, colours and states the logic gives and hands every event to it.
//
// The page's dialogs leave the arm/disarm button in reach: while one is open, the page takes no
// other input, and a press that disarms closes the dialog as cancelled.
//
// The view is split by the page's areas, as the logic is: firing_page_view.cpp (construction and
// what the logic sets on its elements), firing_page_view_sections.h with one file per area for
// the widgets, firing_page_view_events.cpp (what the widgets report) and
// firing_page_view_dialogs.cpp (the page's dialogs and the input they block).
class firing_page_view final : public QWidget, public firing_page_view_interface {
public:
    firing_page_view(const firing_page_services_for& services, QWidget* parent = nullptr);
    ~firing_page_view() override;

    FiringPage& page() { return *page_; }
    qt_content_dialog_service& page_dialogs() { return *dialogs_; }

    // firing_page_view_interface.
    void set_text(std::string_view element, std::string text) override;
    std::string text(std::string_view element) const override;
    void set_foreground(std::string_view element, std::uint32_t argb) override;
    void set_enabled(std::string_view element, bool enabled) override;
    void set_tooltip(std::string_view element, std::string tooltip) override;
    void set_checked(std::string_view element, bool checked) override;
    bool is_checked(std::string_view element) const override;
    void set_border(std::string_view element, std::uint32_t argb) override;
    void set_background(std::string_view element, std::uint32_t argb) override;
    void set_selection_highlight(std::string_view element, std::optional<std::uint32_t> argb) override;
    void select_text(std::string_view element, std::int32_t start, std::int32_t length) override;
    void focus(std::string_view element) override;
    void pause_points_changed() override;
    void set_loading(bool loading) override;
    void set_time_line(const std::vector<std::shared_ptr<DataModels::firing_file_time_line_view_data>>& items) override;
    void set_firing_units_test_groups(const std::vector<firing_units_test_group>& groups) override;
    void select_all_items(std::string_view list_view) override;
    void refresh_firing_unit_test_items() override;
    void refresh_pin_board_items() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Builds the widgets, area by area (firing_page_view_sections.h).
    class sections;

    static constexpr int indicator_glyph_size = 18;

    template <class Widget>
    Widget* named(const char* name, QWidget* parent);
    QWidget* element(std::string_view name) const;
    template <class Widget>
    Widget* element_as(std::string_view name) const
    {
        return qobject_cast<Widget*>(element(name));
    }

    void build();
    void connect_events();
    void on_click(const char* button, std::function<void()> handler);
    void on_click_async(const char* button, std::function<completion<void>()> handler);
    void connect_pin_board_events();
    void open_own_logic_dialog(logic_dialog_view& shown, logic_dialog_service::completion done);
    completion<std::optional<script_arm_setup>> open_script_setup_dialog();
    void on_arm_disarm_pressed();
    bool input_blocked_for(QObject* target) const;
    // Shows a dialog of the page inside it: framed, titled and shadowed over the tabs, where the
    // page's work is, never over the arming row with ARM / DISARM and the state line.
    void present_in_page(QDialog& dialog);
    void place_in_page(QWidget& frame) const;
    // The dialog of the page on screen, or none.
    QDialog* open_own_dialog() const;

    std::unique_ptr<qt_content_dialog_service> dialogs_;
    // Dialogs the page and its tiles opened, which block the page as its content dialogs do.
    std::vector<QPointer<QDialog>> own_dialogs_;
    // The frames the page's dialogs are shown in, while they are.
    std::vector<QPointer<QWidget>> dialog_frames_;
    // The test cue dialog of the tiles and the import options open through this, non-modal like
    // the page's content dialogs, so DISARM stays in reach even when one opens while armed.
    class page_logic_dialog_service final : public logic_dialog_service {
    public:
        explicit page_logic_dialog_service(firing_page_view& view) : view_(view) {}
        void show(logic_dialog& dialog, completion done) override;
        void dismiss(logic_dialog& dialog) override;

    private:
        firing_page_view& view_;
    };
    page_logic_dialog_service page_logic_dialogs_{*this};
    ui_dispatcher* ui_ = nullptr;
    const wall_time_source* wall_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> elements_;
    // What the logic set on a button's frame and face, drawn together.
    struct button_face {
        std::uint32_t border = 0;
        std::uint32_t background = 0;
    };
    void restyle(std::string_view element_name);
    std::map<std::string, button_face, std::less<>> faces_;
    // The glyph texts shown as pictures, by element, with their colour.
    std::map<std::string, std::pair<std::string, std::uint32_t>, std::less<>> glyph_runs_;
    show_rows_model* active_rows_ = nullptr;
    QSortFilterProxyModel* active_sorted_ = nullptr;
    safety_groups_model* material_groups_ = nullptr;
    safety_groups_model* position_groups_ = nullptr;
    pause_points_model* pause_points_ = nullptr;
    show_rows_model* time_line_rows_ = nullptr;
    firing_unit_test_view* test_view_ = nullptr;
    pin_board_view* pin_board_ = nullptr;
    std::unique_ptr<FiringPage> page_;  // last: made once every widget exists, ends first
};

}  // namespace Skorvan
