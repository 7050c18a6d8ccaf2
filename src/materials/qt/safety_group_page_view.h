#pragma once

#include "materials/safety_group_names_page.h"

#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QListView;

namespace Skorvan {

// The widgets of a safety-group name page, shared by both twins: the tiles of the groups, the
// number and name boxes with their error images, and the save, save-all, import and export
// buttons. The view owns its page logic.
class safety_group_page_view final : public QWidget, public safety_group_page_view_interface {
public:
    template <class traits>
    static safety_group_page_view* make(const debug_log& dbg_log, typename safety_group_names_page<traits>::list& groups,
                                        safety_group_page_services services, QWidget* parent);

    ui_interface& contract() { return *contract_; }
    safety_group_page_commands& commands() { return *commands_; }

    void set_group_number_text(const std::string& text) override;
    void set_group_name_text(const std::string& text) override;
    void set_group_number_error_visible(bool visible) override;
    void set_group_name_error_visible(bool visible) override;

private:
    safety_group_page_view(QAbstractItemModel* tiles, const std::string& title, QWidget* parent);
    void connect_commands();

    QListView* tiles_;
    QLineEdit* number_;
    QLineEdit* name_;
    QLabel* number_error_;
    QLabel* name_error_;
    // Last: the page writes into the widgets above when it is made, and goes before them.
    std::unique_ptr<safety_group_page_commands> commands_;
    ui_interface* contract_ = nullptr;
};

}  // namespace Skorvan
