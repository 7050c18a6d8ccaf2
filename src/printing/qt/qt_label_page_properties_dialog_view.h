#pragma once

// The label page designer's page properties dialog as widgets: page size and orientation, the
// custom size panel, the label grid, margins and name, each box with its error mark. Every text,
// mark and selection comes from the logic; accepting runs the logic's check and stays open when
// it fails.

#include "platform/qt/qt_logic_dialog_service.h"
#include "printing/label_page_properties_content_dialog.h"

#include <QPointer>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace Skorvan {

class qt_label_page_properties_dialog_view final : public logic_dialog_view,
                                                   private label_page_properties_view_interface {
public:
    qt_label_page_properties_dialog_view(label_page_properties_content_dialog& logic, QWidget* parent);
    ~qt_label_page_properties_dialog_view() override;

    // Enter and the primary button: closes only when the logic's check passes.
    void accept() override { press(logic_dialog_result::primary); }

private:
    struct field_widgets {
        QPointer<QLineEdit> box;
        QPointer<QLabel> mark;
    };

    void content_changed() override;
    void refresh() override { content_changed(); }
    QWidget* field_row(label_page_field field, const char* box_name, const char* mark_name);

    label_page_properties_content_dialog& dialog_;
    std::array<field_widgets, label_page_properties_content_dialog::field_count> fields_;
    QPointer<QComboBox> page_size_combo_;
    QPointer<QRadioButton> portrait_;
    QPointer<QRadioButton> landscape_;
    QPointer<QWidget> custom_page_size_panel_;
    QPointer<QLabel> purpose_;
    QPointer<QLabel> labels_per_page_;
    bool refreshing_ = false;
};

}  // namespace Skorvan
