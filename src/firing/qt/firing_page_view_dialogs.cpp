// The page's dialogs: shown inside the page, over its tabs, so ARM / DISARM and the state line stay
// in sight and in reach; they block the rest of the page while one is open, and a press that
// disarms closes them.

#include "firing/qt/firing_page_view.h"

#include "firing/qt/script_arm_setup_dialog_view.h"
#include "firing/qt/test_cue_dialog_view.h"
#include "materials/finale3dcsv_dialog.h"
#include "materials/qt/finale3dcsv_dialog_view.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform/qt/show_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

bool is_user_input(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

constexpr int dialog_margin = 12;      // between a dialog's frame and the edges of its area
constexpr int dialog_min_width = 420;
constexpr int dialog_title_height = 30;
const QString dialog_frame_name = QStringLiteral("firing_page_dialog_frame");

bool in_page_dialog(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->objectName() == dialog_frame_name) {
            return true;
        }
    }
    return false;
}

}  // namespace

void firing_page_view::present_in_page(QDialog& dialog)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(dialog_frame_name);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#firing_page_dialog_frame { background-color: palette(window);"
                                        " border: 2px solid #404040; border-radius: 6px; }"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    // Content dialogs carry their title as a heading of their own: it moves to the title bar.
    QString title_text = dialog.windowTitle();
    if (auto* heading = dialog.findChild<QLabel*>(QStringLiteral("content_dialog_title"))) {
        heading->hide();
    }
    auto* title = new QLabel(title_text.isEmpty() ? QStringLiteral("Firing") : title_text, frame);
    title->setObjectName(QStringLiteral("firing_page_dialog_title"));
    title->setFixedHeight(dialog_title_height);
    title->setContentsMargins(10, 0, 10, 0);
    title->setStyleSheet(QStringLiteral("background-color: #404040; color: white; font-weight: bold;"
                                        " border-top-left-radius: 4px; border-top-right-radius: 4px;"));
    column->addWidget(title);
    // A dialog taller than its area scrolls rather than being cut.
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(&dialog);  // a child of the page from here on, no window of its own
    column->addWidget(scroll, 1);
    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 170));
    frame->setGraphicsEffect(shadow);

    // Every way out of a dialog finishes it (a disarm rejects it); a dialog deleted unfinished goes
    // only with the page, which takes its frame along.
    connect(&dialog, &QDialog::finished, frame, [frame] {
        frame->hide();
        frame->deleteLater();
    });
    std::erase_if(dialog_frames_, [](const QPointer<QWidget>& open) { return open.isNull(); });
    dialog_frames_.emplace_back(frame);
    dialog.setResult(0);
    dialog.show();
    place_in_page(*frame);
    frame->show();
    frame->raise();
    QWidget* focus = dialog.focusWidget();
    (focus != nullptr ? focus : static_cast<QWidget*>(&dialog))->setFocus(Qt::OtherFocusReason);
}

void firing_page_view::place_in_page(QWidget& frame) const
{
    const QRect area = element("firing_page_tabs")->geometry().adjusted(dialog_margin, dialog_margin, -dialog_margin,
                                                                        -dialog_margin);
    const auto* scroll = frame.findChild<QScrollArea*>();
    const QWidget* dialog = scroll != nullptr ? scroll->widget() : nullptr;
    QSize wanted = dialog != nullptr ? dialog->sizeHint() : frame.sizeHint();
    wanted += QSize(8, dialog_title_height + 8);
    const int height = std::min(area.height(), wanted.height());
    if (height < wanted.height() && scroll != nullptr) {
        wanted.rwidth() += scroll->verticalScrollBar()->sizeHint().width();  // room for it, so no sideways scrolling
    }
    const int width = std::min(area.width(), std::max(wanted.width(), dialog_min_width));
    const int left = area.left() + (area.width() - width) / 2;
    const int top = area.top() + std::max(0, (area.height() - height) / 3);
    frame.setGeometry(left, top, width, height);
}

void firing_page_view::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& frame : dialog_frames_) {
        if (frame) {
            place_in_page(*frame);
        }
    }
}

void firing_page_view::page_logic_dialog_service::show(logic_dialog& dialog, completion done)
{
    logic_dialog_view* shown = nullptr;
    if (auto* cue_dialog = dynamic_cast<firing_unit_test_cue_dialog*>(&dialog)) {
        shown = new test_cue_dialog_view(*cue_dialog, &view_);
    } else if (auto* import_options = dynamic_cast<finale3dcsv_dialog*>(&dialog)) {
        shown = new finale3dcsv_dialog_view(*import_options, &view_);
    } else {
        throw std::logic_error("the firing page opens only the test cue and import options dialogs");
    }
    view_.open_own_logic_dialog(*shown, std::move(done));
}

void firing_page_view::page_logic_dialog_service::dismiss(logic_dialog& dialog)
{
    for (const auto& open : view_.own_dialogs_) {
        auto* shown = dynamic_cast<logic_dialog_view*>(open.data());
        if (shown != nullptr && &shown->logic() == &dialog) {
            shown->reject();
        }
    }
}

void firing_page_view::open_own_logic_dialog(logic_dialog_view& shown, logic_dialog_service::completion done)
{
    connect(&shown, &QDialog::finished, &shown, [&shown, done = std::move(done)](int result) {
        shown.deleteLater();
        if (done) {
            run_guarded("page dialog result", [&] { done(static_cast<logic_dialog_result>(result)); });
        }
    });
    own_dialogs_.emplace_back(&shown);
    present_in_page(shown);
}

completion<std::optional<script_arm_setup>> firing_page_view::open_script_setup_dialog()
{
    completion_source<std::optional<script_arm_setup>> done;
    auto logic = std::make_shared<script_arm_setup_dialog>(*wall_);
    auto* shown = new script_arm_setup_dialog_view(*logic, this);
    // Closed, it goes; a child of the page is not deleted by closing.
    connect(shown, &QDialog::finished, shown, &QObject::deleteLater);
    connect(shown, &QDialog::finished, shown, [done, logic](int result) {
        done.set_value(result == QDialog::Accepted ? std::optional(logic->result()) : std::nullopt);
    });
    own_dialogs_.emplace_back(shown);
    present_in_page(*shown);
    return done.get_completion();
}

QDialog* firing_page_view::open_own_dialog() const
{
    for (const auto& dialog : own_dialogs_) {
        if (dialog && dialog->isVisible()) {
            return dialog.data();
        }
    }
    return dialogs_->open_dialog();
}

void firing_page_view::on_arm_disarm_pressed()
{
    // A press that disarms also ends every dialog the page has open: the operator wants the
    // system safe, not an answer to a question that no longer matters.
    const bool disarms = page_->arming() || page_->system_armed();
    page_->on_arm_disarm_button_pressed();
    if (disarms) {
        dialogs_->cancel_all();
        for (const auto& dialog : std::exchange(own_dialogs_, {})) {
            if (dialog) {
                dialog->reject();
            }
        }
    }
}

bool firing_page_view::input_blocked_for(QObject* target) const
{
    auto* widget = qobject_cast<QWidget*>(target);
    const QDialog* open = open_own_dialog();
    if (widget == nullptr || open == nullptr || widget->window() != window()) {
        return false;
    }
    const QWidget* arm = element("arm_disarm_button");
    return widget != arm && !arm->isAncestorOf(widget) && !in_page_dialog(widget);
}

bool firing_page_view::eventFilter(QObject* watched, QEvent* event)
{
    if (is_user_input(*event) && input_blocked_for(watched)) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == elements_.at("manual_firing_command_text_box")) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            run_guarded("manual_firing_command_text_box", [this] { page_->manual_firing_command_enter_pressed(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Skorvan
