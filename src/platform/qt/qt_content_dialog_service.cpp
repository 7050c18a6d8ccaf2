/*
 * Shows message and text entry dialogs one at a time and hands each answer to a completion. Both
 * kinds of request become a builder, which makes the dialog, and a reporter, which reads the
 * answer, and join one queue. open_next takes the oldest request and shows its dialog without
 * waiting for it; the dialog's finished signal leads to finished, which reports and moves the
 * queue on. open_ marks the dialog now showing and decides whether a new request must wait.
 */
#include "platform/qt/qt_content_dialog_service.h"

#include "platform/qt/exception_boundary.h"
#include "platform/qt/show_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

namespace {

constexpr int text_box_height = 32;

// Borrows the request's strings, so it must not outlive the request; the builders make one just
// for the add_buttons call.
struct button_texts {
    const std::string& primary;
    const std::string& secondary;
    const std::string& close;
};

void add_button(QDialog& dialog, QHBoxLayout& row, const std::string& text, const char* name, content_dialog_result result,
                bool is_default)
{
    // An empty text means the dialog goes without this button, even if it was named as the
    // default.
    if (text.empty()) {
        return;
    }
    auto* button = new QPushButton(QString::fromStdString(text), &dialog);
    button->setObjectName(QString::fromLatin1(name));
    // Only the chosen default answers Enter: a button that merely has the focus must not, or the
    // first button would take Enter from a "No" default.
    button->setAutoDefault(false);
    if (is_default) {
        button->setDefault(true);
        button->setFocus();
    }
    // The choice travels as the dialog's result code, which finished casts back to
    // content_dialog_result.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(static_cast<int>(result)); });
    row.addWidget(button);
}

// Builds the part both dialogs share and hands its layout back through `layout`; the caller adds
// the body first and the buttons last, since rows stack in the order they are added.
QDialog* build_frame(QWidget* parent, const std::string& title_text, QVBoxLayout*& layout)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("content_dialog"));
    dialog->setWindowTitle(QString::fromStdString(title_text));
    dialog->setWindowModality(Qt::WindowModal);

    layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(QString::fromStdString(title_text), dialog);
    title->setObjectName(QStringLiteral("content_dialog_title"));
    QFont title_font = title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.3);
    title->setFont(title_font);
    // A message without a title shows no empty heading.
    title->setVisible(!title_text.empty());
    layout->addWidget(title);
    return dialog;
}

void add_buttons(QDialog& dialog, QVBoxLayout& layout, const button_texts& texts, content_dialog_button default_button)
{
    auto* row = new QHBoxLayout();
    row->addStretch();
    add_button(dialog, *row, texts.primary, "primary_button", content_dialog_result::primary,
               default_button == content_dialog_button::primary);
    add_button(dialog, *row, texts.secondary, "secondary_button", content_dialog_result::secondary,
               default_button == content_dialog_button::secondary);
    add_button(dialog, *row, texts.close, "close_button", content_dialog_result::none,
               default_button == content_dialog_button::close);
    layout.addLayout(row);
}

// A message may list thousands of lines (every sequence a load could not restore); past this height
// it scrolls, so the dialog and its buttons stay on the screen.
int tallest_message_height(const QWidget& dialog)
{
    // Half of the usable screen height: 1040 pixels allow a message of 520 before it scrolls.
    const QScreen* screen = dialog.screen();
    return screen != nullptr ? screen->availableGeometry().height() / 2 : 400;
}

QWidget* message_text(QDialog& dialog, const std::string& content)
{
    auto* text = new QLabel(QString::fromStdString(content), &dialog);
    text->setObjectName(QStringLiteral("content_dialog_text"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Measured before the label goes into any scroll area, so this is the size the whole text asks
    // for.
    const QSize wanted = text->sizeHint();
    const int most = tallest_message_height(dialog);
    if (wanted.height() <= most) {
        return text;
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setObjectName(QStringLiteral("content_dialog_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(text);
    scroll->setFixedHeight(most);
    // Leaves room for the vertical bar beside the text; with the horizontal bar off, a narrower
    // area would squeeze the lines and wrap them anew.
    scroll->setMinimumWidth(wanted.width() + scroll->verticalScrollBar()->sizeHint().width());
    return scroll;
}

QDialog* build_dialog(QWidget* parent, const content_dialog_request& request)
{
    QVBoxLayout* layout = nullptr;
    QDialog* dialog = build_frame(parent, request.title, layout);
    layout->addWidget(message_text(*dialog, request.content));
    add_buttons(*dialog, *layout,
                button_texts{request.primary_button_text, request.secondary_button_text, request.close_button_text},
                request.default_button);
    return dialog;
}

QDialog* build_text_entry(QWidget* parent, const text_entry_request& request)
{
    QVBoxLayout* layout = nullptr;
    QDialog* dialog = build_frame(parent, request.title, layout);
    // A line edit holds no line breaks, whatever is pasted into it.
    auto* box = new QLineEdit(dialog);
    box->setObjectName(QStringLiteral("content_dialog_text_box"));
    box->setFixedHeight(text_box_height);
    box->setMinimumWidth(360);
    layout->addWidget(box);
    add_buttons(*dialog, *layout,
                button_texts{request.primary_button_text, request.secondary_button_text, request.close_button_text},
                content_dialog_button::primary);
    // Must follow add_buttons, which gives the focus to the default button. Typing then goes to
    // the box, while Enter still presses the primary button.
    box->setFocus();
    return dialog;
}

// Gives an empty text for a dialog without the box, as for the unshown dialogs of cancel_all.
std::string entered_text(const QDialog& dialog)
{
    const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("content_dialog_text_box"));
    return box != nullptr ? box->text().toStdString() : std::string();
}

}  // namespace

qt_content_dialog_service::qt_content_dialog_service(QWidget* window, Qt::WindowModality modality)
    : window_(window), modality_(modality)
{
}

qt_content_dialog_service::~qt_content_dialog_service()
{
    delete open_.data();
}

void qt_content_dialog_service::show(content_dialog_request request, completion done)
{
    // The builder owns the request, because the dialog may be built long after show has returned.
    enqueue(
        [request = std::move(request)](QWidget* parent) { return build_dialog(parent, request); },
        [done = std::move(done)](const QDialog&, content_dialog_result choice) {
            if (done) {
                done(choice);
            }
        });
}

void qt_content_dialog_service::show_text_entry(text_entry_request request, text_entry_completion done)
{
    enqueue(
        [request = std::move(request)](QWidget* parent) { return build_text_entry(parent, request); },
        [done = std::move(done)](const QDialog& dialog, content_dialog_result choice) {
            if (done) {
                // The text is passed on whatever the choice was, so the caller has to look at the
                // choice before using it.
                done(text_entry_result{choice, entered_text(dialog)});
            }
        });
}

void qt_content_dialog_service::enqueue(builder build, reporter report)
{
    waiting_.push_back(pending{std::move(build), std::move(report)});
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
    QDialog* dialog = next.build(parent);
    // Replaces the window modality that build_frame set.
    dialog->setWindowModality(modality_);
    // Set before the dialog is presented, so a request made meanwhile waits in the queue.
    open_ = dialog;
    // Escape and the close box reject, which is result 0: the close button's result.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this, dialog, report = std::move(next.report)](int result) mutable {
                         // Deletion waits for the event loop: the dialog is still emitting its
                         // signal here, and the reporter has yet to read the text from it.
                         dialog->deleteLater();
                         finished(*dialog, result, report);
                     });
    if (present_) {
        present_(*dialog);
    } else {
        show_dialog_as_set_up(*dialog);
    }
}

void qt_content_dialog_service::cancel_all()
{
    // The queue is emptied before the open dialog is rejected; otherwise finished would open the
    // next waiting request in the middle of cancelling. Requests that completions add from here on
    // land in the fresh queue and are not cancelled.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    if (open_) {
        // Runs finished before returning, so the open dialog reports ahead of the waiting ones.
        open_->reject();
    }
    for (auto& next : waiting) {
        // A reporter needs a dialog to read from, and these requests never had one built.
        QDialog unshown;
        run_guarded("content dialog result", [&] { next.report(unshown, content_dialog_result::none); });
    }
}

void qt_content_dialog_service::finished(const QDialog& dialog, int result, const reporter& report)
{
    // Cleared before reporting, so a completion that asks for another dialog gets the queue moving
    // at once. With B waiting, a completion that shows C queues it behind B and opens B; the check
    // below then finds a dialog open and does not open C on top.
    open_.clear();
    const auto choice = static_cast<content_dialog_result>(result);
    run_guarded("content dialog result", [&] { report(dialog, choice); });
    if (!open_) {
        open_next();
    }
}

}  // namespace Skorvan
