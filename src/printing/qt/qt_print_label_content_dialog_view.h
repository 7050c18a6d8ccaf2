#pragma once

// The label print dialog as widgets: the instruction "Description", the skip box "skip_text_box"
// with its error mark "skip_err_image", and the print and cancel buttons. Every text, the mark and
// whether print is enabled come from the logic.

#include "platform/qt/qt_logic_dialog_service.h"
#include "printing/print_label_content_dialog.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Skorvan {

class qt_print_label_content_dialog_view final : public logic_dialog_view,
                                                 private print_label_content_dialog_view_interface {
public:
    qt_print_label_content_dialog_view(print_label_content_dialog& logic, QWidget* parent);
    ~qt_print_label_content_dialog_view() override;

private:
    void content_changed() override;
    void refresh() override { content_changed(); }

    print_label_content_dialog& dialog_;
    QPointer<QLabel> description_;
    QPointer<QLineEdit> skip_text_box_;
    QPointer<QLabel> skip_err_image_;
    QPointer<QPushButton> primary_button_;
};

}  // namespace Skorvan
