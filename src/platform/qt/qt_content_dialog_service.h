#pragma once

#include "platform/content_dialog_service.h"

#include <QDialog>
#include <QPointer>

#include <deque>

class QWidget;

namespace Skorvan {

// Content dialogs as window-modal Qt dialogs over the active window (or `window` when none is
// active). Buttons are named "primary_button", "secondary_button" and "close_button", the text
// "content_dialog_text", so tests and screen readers find them.
class qt_content_dialog_service final : public content_dialog_service {
public:
    explicit qt_content_dialog_service(QWidget* window);
    ~qt_content_dialog_service() override;
    qt_content_dialog_service(const qt_content_dialog_service&) = delete;
    qt_content_dialog_service& operator=(const qt_content_dialog_service&) = delete;

    void show(content_dialog_request request, completion done) override;

    // The dialog on screen, or none.
    QDialog* open_dialog() const { return open_.data(); }

private:
    struct pending {
        content_dialog_request request;
        completion done;
    };

    void open_next();
    void finished(int result, completion done);

    QPointer<QWidget> window_;
    std::deque<pending> waiting_;
    QPointer<QDialog> open_;
};

}  // namespace Skorvan
