/*
 * Shows one unit log as HTML below a status line and a close button. Text and HTML come in through
 * the interface's setters; the web view's navigation events and the button's clicks go out through
 * the stored handlers. The connections are made once, in the constructor, and look up the handlers
 * at the time of each event. Handlers can therefore be set after construction or replaced later.
 */
#include "unit_pages/qt/unit_log_view_page_view.h"

#include "platform/qt/html_view.h"
#include "platform/qt/icon_glyphs.h"
#include "unit_pages/unit_log_view_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

namespace {

// Calling an empty std::function throws, so an event that comes before set_handlers, or for a
// handler left unset, is dropped here.
void run_handler(const std::function<void()>& handler)
{
    if (handler) {
        handler();
    }
}

}  // namespace

unit_log_view_page_view::unit_log_view_page_view(QWidget* parent)
    : QWidget(parent),
      log_web_view_(new html_view(this)),
      log_status_text_block_(new QLabel(this)),
      close_log_(new QPushButton(this))
{
    setObjectName(QStringLiteral("unit_log_view_page"));
    log_web_view_->setObjectName(QStringLiteral("log_web_view"));
    log_status_text_block_->setObjectName(QStringLiteral("log_status_text_block"));
    // Names and texts from a log file are shown as they are, never read as markup.
    log_status_text_block_->setTextFormat(Qt::PlainText);
    close_log_->setObjectName(QStringLiteral("close_log"));
    close_log_->setIcon(glyph_icon(unit_log_view_page::close_log_font, unit_log_view_page::close_log_glyphs));
    close_log_->setToolTip(QStringLiteral("Close this log"));

    auto* top = new QHBoxLayout();
    top->addWidget(log_status_text_block_, 1);
    top->addWidget(close_log_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch gives the web view all spare height, leaving the top row at its natural size.
    layout->addWidget(log_web_view_, 1);

    // The web view and the button already run their reports inside the exception boundary.
    log_web_view_->navigation_starting = [this] { run_handler(handlers_.navigation_starting); };
    log_web_view_->navigation_completed = [this] { run_handler(handlers_.navigation_completed); };
    connect(close_log_, &QPushButton::clicked, this, [this] { run_handler(handlers_.close_pressed); });
}

void unit_log_view_page_view::set_handlers(unit_log_view_page_view_handlers handlers)
{
    // Replaces the whole set: a handler left empty in the new one stops its event from being
    // passed on.
    handlers_ = std::move(handlers);
}

void unit_log_view_page_view::show_status_text(const std::string& text)
{
    log_status_text_block_->setText(QString::fromStdString(text));
}

void unit_log_view_page_view::navigate_to_string(const std::string& html)
{
    log_web_view_->navigate_to_string(html);
}

}  // namespace Skorvan
