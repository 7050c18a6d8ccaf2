/*
 * Builds a Qt file dialog for each request and answers through a callback with the picked path, or
 * with none. Each pick method takes a dialog from make_dialog, sets its mode and folder, and hands
 * it to run, which shows it and returns while it is still open. The pickers share start_folders_:
 * run records there, by kind, the place that start_folder_for looks up for the next picker of that
 * kind.
 */
#include "platform/qt/qt_file_picker_service.h"

#include "platform/qt/exception_boundary.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <utility>

namespace Skorvan {

namespace {

// Extensions bring their own dot: ".sks" and ".skf" give "*.sks *.skf". A bare "*" is passed on as
// it is, or it would become "**".
QString patterns(const std::vector<std::string>& extensions)
{
    QStringList list;
    for (const auto& extension : extensions) {
        if (extension == "*") {
            list << QStringLiteral("*");
        } else {
            list << QStringLiteral("*") + QString::fromStdString(extension);
        }
    }
    return list.join(QLatin1Char(' '));
}

QString without_dot(const std::string& extension)
{
    QString text = QString::fromStdString(extension);
    return text.startsWith(QLatin1Char('.')) ? text.mid(1) : text;
}

}  // namespace

QString start_folder(picker_start_location location)
{
    const QStandardPaths::StandardLocation standard =
        picker_start_folders::library_of(location) == picker_start_location::pictures_library ? QStandardPaths::PicturesLocation
                                                                                             : QStandardPaths::DocumentsLocation;
    // The result can be empty or name a folder that does not exist. Empty needs its own test,
    // because QDir reads an empty path as the working directory, which would pass the existence
    // check.
    const QString folder = QStandardPaths::writableLocation(standard);
    // A desktop without that folder opens in the home folder rather than in a missing one.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

QStringList open_name_filters(const open_file_request& request)
{
    if (request.file_type_filter.empty()) {
        return {QStringLiteral("All files (*)")};
    }
    return {QStringLiteral("Files (") + patterns(request.file_type_filter) + QStringLiteral(")")};
}

QStringList save_name_filters(const save_file_request& request)
{
    QStringList filters;
    // The order of the choices is kept, so filter n belongs to choice n; pick_save_file relies on
    // this to find the suffix of the chosen filter.
    for (const auto& choice : request.file_type_choices) {
        filters << QString::fromStdString(choice.description) + QStringLiteral(" (") + patterns(choice.extensions) +
                       QStringLiteral(")");
    }
    if (filters.isEmpty()) {
        filters << QStringLiteral("All files (*)");
    }
    return filters;
}

qt_file_picker_service::qt_file_picker_service(QWidget* window) : window_(window) {}

QFileDialog* qt_file_picker_service::make_dialog()
{
    QWidget* parent = QApplication::activeWindow();
    // With no active window the service's own is used. If that is gone too, window_ reads null and
    // the dialog has no parent.
    if (parent == nullptr) {
        parent = window_.data();
    }
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("file_picker"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

QString qt_file_picker_service::start_folder_for(const std::string& kind, picker_start_location location) const
{
    if (const auto folder = start_folders_.remembered(kind)) {
        return QString::fromStdString(folder->string());
    }
    return start_folder(location);
}

void qt_file_picker_service::run(QFileDialog* dialog, std::string kind, completion done)
{
    // open_ is a QPointer and turns null once the dialog is deleted, so no code here resets it.
    open_ = dialog;
    const bool picks_folder = dialog->fileMode() == QFileDialog::Directory;
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [this, dialog, kind = std::move(kind), picks_folder, done = std::move(done)](int result) {
        // The dialog is still emitting its signal, so it must outlive this handler; its selection
        // can still be read below.
        dialog->deleteLater();
        picked_path picked;
        const QStringList files = dialog->selectedFiles();
        // A cancelled dialog can still have files selected, so the result is checked too.
        // Otherwise picked stays empty and the callback learns that nothing was chosen.
        if (result == QDialog::Accepted && !files.isEmpty()) {
            picked = std::filesystem::path(files.front().toStdString());
            start_folders_.remember(kind, *picked, picks_folder);
        }
        if (done) {
            // Called after the folder is remembered, so a callback that opens another picker of
            // this kind already starts there.
            run_guarded("file picker result", [&] { done(picked); });
        }
    });
    // Returns at once instead of waiting for the user, which is why the answer travels through the
    // handler connected above.
    dialog->open();
}

void qt_file_picker_service::pick_open_file(open_file_request request, completion done)
{
    QFileDialog* dialog = make_dialog();
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(open_name_filters(request));
    const std::string kind = picker_start_folders::kind_of(request);
    dialog->setDirectory(start_folder_for(kind, request.start_location));
    run(dialog, kind, std::move(done));
}

void qt_file_picker_service::pick_save_file(save_file_request request, completion done)
{
    QFileDialog* dialog = make_dialog();
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(save_name_filters(request));
    // A name typed without an extension gets the one of the chosen type.
    auto suffix_of = [choices = request.file_type_choices](int index) {
        // An unknown filter has index -1, and the "All files" fallback has no choice behind it.
        // Both give an empty suffix, which leaves a typed name as it is.
        if (index < 0 || index >= static_cast<int>(choices.size()) || choices[static_cast<std::size_t>(index)].extensions.empty()) {
            return QString();
        }
        return without_dot(choices[static_cast<std::size_t>(index)].extensions.front());
    };
    // filterSelected reports only later selections, so the first choice's suffix is set by hand.
    dialog->setDefaultSuffix(suffix_of(0));
    // suffix_of holds its own copy of the choices, because this handler runs after the method has
    // returned and request is gone.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, suffix_of](const QString& filter) {
        dialog->setDefaultSuffix(suffix_of(static_cast<int>(dialog->nameFilters().indexOf(filter))));
    });
    const std::string kind = picker_start_folders::kind_of(request);
    dialog->setDirectory(start_folder_for(kind, request.start_location));
    if (!request.suggested_file_name.empty()) {
        dialog->selectFile(QString::fromStdString(request.suggested_file_name));
    }
    run(dialog, kind, std::move(done));
}

void qt_file_picker_service::pick_folder(folder_request request, completion done)
{
    QFileDialog* dialog = make_dialog();
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    // Qt heeds this option only in Directory mode.
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    const std::string kind = picker_start_folders::kind_of(request);
    dialog->setDirectory(start_folder_for(kind, picker_start_location::documents_library));
    run(dialog, kind, std::move(done));
}

}  // namespace Skorvan
