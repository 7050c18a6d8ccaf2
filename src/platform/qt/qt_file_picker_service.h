#pragma once

#include "platform/file_picker_service.h"

#include <QFileDialog>
#include <QPointer>

class QWidget;

namespace Skorvan {

// File pickers as window-modal Qt file dialogs. Qt's own dialog is used rather than a desktop
// portal, so a picker behaves the same on every desktop and under a headless display.
class qt_file_picker_service final : public file_picker_service {
public:
    explicit qt_file_picker_service(QWidget* window);

    void pick_open_file(open_file_request request, completion done) override;
    void pick_save_file(save_file_request request, completion done) override;
    void pick_folder(folder_request request, completion done) override;

    // The picker on screen, or none.
    QFileDialog* open_picker() const { return open_.data(); }

private:
    QFileDialog* make_dialog();
    void run(QFileDialog* dialog, completion done);

    QPointer<QWidget> window_;
    QPointer<QFileDialog> open_;
};

// Qt name filters: "Files (*.sks *.skf)" for an open picker, one entry per choice for a save
// picker. Exposed for tests.
QStringList open_name_filters(const open_file_request& request);
QStringList save_name_filters(const save_file_request& request);
// The folder a picker opens in; empty for unspecified. Exposed for tests.
QString start_folder(picker_start_location location);

}  // namespace Skorvan
