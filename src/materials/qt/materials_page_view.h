/*
 * Declares a Qt widget that sits on both sides of the materials page: it implements the interface
 * through which the page logic changes the screen, and it holds that logic object itself. The
 * overrides take standard types and the page's own types, so no Qt type crosses the interface. The
 * build functions return parts of the widget tree, and the pointers kept below are the handles to
 * its pieces. Since the page writes to them while it is being made, the widgets have to be built
 * before page_ is.
 */
#pragma once

#include "materials/materials_page.h"
#include "materials/materials_page_view_interface.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSortFilterProxyModel;
class QStringListModel;
class QTabWidget;
class QTableView;

namespace Skorvan {

class materials_table_model;
class media_flip_view;

// The widgets of the materials page: the database commands above, the grid on the left and the
// editor's pivot on the right. The view owns its page logic and forwards the user's acts to it.
class materials_page_view final : public QWidget, public materials_page_view_interface {
public:
    materials_page_view(const debug_log& dbg_log, materials_page::safety_group_list& material_safety_group_defaults,
                        DataModels::material_db& material, materials_page_services services, QWidget* parent = nullptr);
    ~materials_page_view() override;

    // Dereferences without a check, so an override that runs while the page is still being
    // constructed must not call this: page_ is null until that construction has finished.
    materials_page& page() { return *page_; }

    void set_field_text(material_editor_field field, const std::string& text) override;
    void set_field_error_visible(material_editor_field field, bool visible) override;
    void set_field_suggestions(material_editor_field field, const std::vector<std::string>& suggestions) override;
    void set_is_switch_checked(bool checked) override;
    void set_non_switch_panels_visible(bool visible) override;
    void set_safety_group_selection(const std::vector<bool>& selected) override;
    void show_editor_pivot() override;
    void focus_field(material_editor_field field) override;
    void set_editor_message(const std::optional<std::string>& text) override;
    void set_colour_swatches(const std::vector<std::uint32_t>& colours) override;
    void set_picker_colour(std::uint32_t argb) override;
    void clear_media() override;
    void add_media(const material_media_element& element) override;
    void replace_media(std::size_t index, const material_media_element& element) override;
    void remove_media(std::size_t index) override;
    void show_media(std::optional<std::size_t> index) override;
    void set_grid_sort(const std::string& column_tag, grid_sort_direction direction) override;
    void set_list_commands_enabled(bool enabled) override;
    void set_stock_link_progress(const std::optional<std::string>& text) override;
    void set_status_text(const std::optional<std::string>& text) override;

private:
    // The widgets that belong to one editor field. All four pointers start null and have to be
    // filled before anything goes through them.
    struct editor_control {
        QLineEdit* box = nullptr;
        QLabel* error_image = nullptr;
        QCompleter* completer = nullptr;
        QStringListModel* suggestions = nullptr;
    };

    QWidget* build_commands();
    QWidget* build_grid(DataModels::material_db& material);
    QWidget* build_editor();
    QWidget* build_safety_groups(materials_page::safety_group_list& groups);
    QWidget* build_colours_and_media();
    QWidget* field_row(QWidget* parent, material_editor_field field);
    QWidget* panel(QWidget* parent, const char* name, std::initializer_list<material_editor_field> fields, bool hidden_for_switches);
    QPushButton* command_button(QWidget* parent, const char* name, const QString& text);
    void pick_colour();
    // The enumerator's value is the array index and is not range-checked, so the fields must be
    // numbered from 0 to material_editor_field_count - 1.
    editor_control& control(material_editor_field field) { return controls_[static_cast<std::size_t>(field)]; }

    std::array<editor_control, material_editor_field_count> controls_{};
    std::vector<QWidget*> non_switch_panels_;
    std::vector<QPushButton*> list_commands_;
    // These plain pointers own nothing. Widgets parented to this view are deleted by the QWidget
    // base destructor, which runs after the members, page_ included, are gone.
    QTableView* grid_ = nullptr;
    // Keeps a reference to the collection it was made with, which therefore has to outlive it.
    materials_table_model* grid_model_ = nullptr;
    // Once sorted, its row numbers differ from the list's, so an index taken from it needs
    // mapToSource before material_at can use its row.
    QSortFilterProxyModel* sorted_ = nullptr;
    QTabWidget* pivot_ = nullptr;
    QScrollArea* editor_scroll_ = nullptr;
    QLabel* editor_message_ = nullptr;
    QCheckBox* is_switch_ = nullptr;
    QListView* tiles_ = nullptr;
    QListWidget* colours_ = nullptr;
    QPushButton* colour_picker_ = nullptr;
    media_flip_view* media_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* status_ = nullptr;
    std::uint32_t picker_colour_ = 0xFFFFFFFF;
    // Last: it writes into the widgets above when it is made, and goes before them.
    std::unique_ptr<materials_page> page_;
};

}  // namespace Skorvan
