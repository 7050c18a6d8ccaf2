#include "platform/qt/qt_content_dialog_service.h"

#include "platform/qt/exception_boundary.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

namespace {

void add_button(QDialog& dialog, QHBoxLayout& row, const std::string& text, const char* name, content_dialog_result result)
{
    if (text.empty()) {
        return;
    }
    auto* button = new QPushButton(QString::fromStdString(text), &dialog);
    button->setObjectName(QString::fromLatin1(name));
    if (result == content_dialog_result::primary) {
        button->setDefault(true);
    }
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(static_cast<int>(result)); });
    row.addWidget(button);
}

QDialog* build_dialog(QWidget* parent, const content_dialog_request& request)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("content_dialog"));
    dialog->setWindowTitle(QString::fromStdString(request.title));
    dialog->setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(QString::fromStdString(request.title), dialog);
    title->setObjectName(QStringLiteral("content_dialog_title"));
    QFont title_font = title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.3);
    title->setFont(title_font);
    layout->addWidget(title);

    auto* text = new QLabel(QString::fromStdString(request.content), dialog);
    text->setObjectName(QStringLiteral("content_dialog_text"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);

    auto* row = new QHBoxLayout();
    row->addStretch();
    add_button(*dialog, *row, request.primary_button_text, "primary_button", content_dialog_result::primary);
    add_button(*dialog, *row, request.secondary_button_text, "secondary_button", content_dialog_result::secondary);
    add_button(*dialog, *row, request.close_button_text, "close_button", content_dialog_result::none);
    layout->addLayout(row);
    return dialog;
}

}  // namespace

qt_content_dialog_service::qt_content_dialog_service(QWidget* window) : window_(window) {}

qt_content_dialog_service::~qt_content_dialog_service()
{
    delete open_.data();
}

void qt_content_dialog_service::show(content_dialog_request request, completion done)
{
    waiting_.push_back(pending{std::move(request), std::move(done)});
    if (!open_) {
        open_next();
    }
}

void qt_content_dialog_service::open_next()
{
    if (waiting_.empty()) {
        return;
    }
    pending next = std::move(waiting_.front());
    waiting_.pop_front();

    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr) {
        parent = window_.data();
    }
    QDialog* dialog = build_dialog(parent, next.request);
    open_ = dialog;
    // Escape and the close box reject, which is result 0: the close button's result.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this, dialog, done = std::move(next.done)](int result) mutable {
                         dialog->deleteLater();
                         finished(result, std::move(done));
                     });
    dialog->open();
}

void qt_content_dialog_service::finished(int result, completion done)
{
    open_.clear();
    const auto choice = static_cast<content_dialog_result>(result);
    if (done) {
        run_guarded("content dialog result", [&] { done(choice); });
    }
    if (!open_) {
        open_next();
    }
}

}  // namespace Skorvan
