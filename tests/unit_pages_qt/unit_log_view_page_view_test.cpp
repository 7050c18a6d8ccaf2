// The unit log viewer's widgets, offscreen: they exist under their names, the close button reaches
// the page, and the page's texts and HTML reach the widgets.
#include "unit_pages/qt/unit_log_view_page_view.h"

#include "model/debug_log.h"
#include "platform/qt/html_view.h"
#include "platform_qt/qt_test_application.h"
#include "support/manual_executor.h"
#include "support/manual_ui_dispatcher.h"
#include "unit_pages/unit_log_view_page.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace Skorvan {
namespace {

class counting_host final : public unit_log_view_page_events {
public:
    void unit_log_view_page_close(unit_log_view_page& page) override
    {
        ++closes;
        page.destroy();
    }
    int closes = 0;
};

TEST(unit_log_view_page_view, shows_the_pages_texts_and_html_and_forwards_the_close_button)
{
    testing::qt_test_application();
    debug_log dbg;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui(clock);
    testing::manual_executor work;
    counting_host host;
    unit_log_view_page_view view;
    unit_log_content content;
    content.unit_display_name = "<b>TERROWIN</b>";
    content.unit_serial_number = 7;

    const auto page = unit_log_view_page::create(dbg, content, host, view, ui, work);
    ASSERT_NE(view.findChild<html_view*>(QStringLiteral("log_web_view")), nullptr);
    ASSERT_NE(view.findChild<QLabel*>(QStringLiteral("log_status_text_block")), nullptr);
    ASSERT_NE(view.findChild<QPushButton*>(QStringLiteral("close_log")), nullptr);
    EXPECT_FALSE(view.close_log()->icon().isNull());

    work.run_all();
    ui.run_until_idle();
    EXPECT_EQ(view.log_status_text_block()->text(), QStringLiteral("Done."));
    EXPECT_TRUE(view.log_web_view()->toPlainText().contains(QStringLiteral("Unit log entries")));

    // A name from a file is shown as it stands, never read as markup.
    view.show_status_text(page->get_display_name());
    EXPECT_EQ(view.log_status_text_block()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.log_status_text_block()->text(), QStringLiteral("<b>TERROWIN</b> (7)"));

    view.close_log()->click();
    EXPECT_EQ(host.closes, 1);
    view.close_log()->click();  // destroyed: the widgets reach the page no more
    EXPECT_EQ(host.closes, 1);
}

}  // namespace
}  // namespace Skorvan
