#pragma once

#include "platform/content_dialog_service.h"

#include <QDialog>
#include <QPointer>

#include <deque>
#include <functional>
#include <utility>

class QWidget;

namespace Skorvan {

// Content dialogs as window-modal Qt dialogs over the active window (or `window` when none is
// active). A service made with Qt::NonModal leaves its window working under the dialog, for a page
// that blocks input itself and must keep one control in reach. Buttons are named "primary_button", "secondary_button" and "close_button", the text
// "content_dialog_text" and a text-entry dialog's box "content_dialog_text_box", so tests and
// screen readers find them.
class qt_content_dialog_service final : public content_dialog_service {
public:
    explicit qt_content_dialog_service(QWidget* window, Qt::WindowModality modality = Qt::WindowModal);
    ~qt_content_dialog_service() override;
    qt_content_dialog_service(const qt_content_dialog_service&) = delete;
    qt_content_dialog_service& operator=(const qt_content_dialog_service&) = delete;

    void show(content_dialog_request request, completion done) override;
    void show_text_entry(text_entry_request request, text_entry_completion done) override;

    // The dialog on screen, or none.
    QDialog* open_dialog() const { return open_.data(); }

    // How each dialog goes on screen, for a page that shows its dialogs inside itself; without
    // one a dialog is shown as its modality says.
    using presenter = std::function<void(QDialog& dialog)>;
    void set_presenter(presenter present) { present_ = std::move(present); }

    // Closes the open dialog and drops every waiting one, each answered as the close button.
    void cancel_all();

private:
    using builder = std::function<QDialog*(QWidget* parent)>;
    using reporter = std::function<void(const QDialog& dialog, content_dialog_result choice)>;
    struct pending {
        builder build;
        reporter report;
    };

    void enqueue(builder build, reporter report);
    void open_next();
    void finished(const QDialog& dialog, int result, const reporter& report);

    QPointer<QWidget> window_;
    Qt::WindowModality modality_;
    std::deque<pending> waiting_;
    QPointer<QDialog> open_;
    presenter present_;
};

}  // namespace Skorvan
