#pragma once

#include "platform/file_picker_service.h"
#include "platform/picker_start_folders.h"

#include <QFileDialog>
#include <QPointer>

class QWidget;

namespace Skorvan {

// File pickers as window-modal Qt file dialogs. Qt's own dialog is used rather than a desktop
// portal, so a picker behaves the same on every desktop and under a headless display. A picker
// opens in the folder last used for its kind of file, else in the library it names.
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
    QString start_folder_for(const std::string& kind, picker_start_location location) const;
    void run(QFileDialog* dialog, std::string kind, completion done);

    QPointer<QWidget> window_;
    QPointer<QFileDialog> open_;
    picker_start_folders start_folders_;
};

// Qt name filters: "Files (*.sks *.skf)" for an open picker, one entry per choice for a save
// picker. Exposed for tests.
QStringList open_name_filters(const open_file_request& request);
QStringList save_name_filters(const save_file_request& request);
// The library folder a picker opens in when nothing is remembered for its kind: documents unless
// pictures are named. Exposed for tests.
QString start_folder(picker_start_location location);

}  // namespace Skorvan
