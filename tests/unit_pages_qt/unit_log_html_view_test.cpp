// The unit log's page as the log views show it: the column headers stand apart, however the
// rich-text engine treats the page's own style sheet.
#include "devices/unit_log.h"
#include "model/debug_log.h"
#include "platform/qt/html_view.h"
#include "platform_qt/qt_test_application.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace Skorvan {
namespace {

// Where a text starts and ends on screen, in the view's coordinates.
struct text_span {
    int left;
    int right;
};

text_span span_of(html_view& view, const QString& text)
{
    const QTextCursor found = view.document()->find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor start(view.document());
    start.setPosition(found.selectionStart());
    QTextCursor end(view.document());
    end.setPosition(found.selectionEnd());
    return {view.cursorRect(start).left(), view.cursorRect(end).left()};
}

TEST(unit_log_html_view, the_column_headers_do_not_run_together)
{
    testing::qt_test_application();
    debug_log log;
    const auto unit = std::make_shared<unit_log>(log, 2, "BRANNOCK", 5);
    html_view view;
    view.resize(1000, 400);
    view.navigate_to_string(unit->log_html_page_get(nullptr));
    view.show();

    const text_span number = span_of(view, QStringLiteral("Log number"));
    const text_span date = span_of(view, QStringLiteral("Retrieved date"));
    const text_span entry = span_of(view, QStringLiteral("Entry"));
    const int space = view.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    EXPECT_GE(date.left - number.right, 2 * space) << "\"Log number\" and \"Retrieved date\" stand apart";
    EXPECT_GE(entry.left - date.right, 2 * space) << "\"Retrieved date\" and \"Entry\" stand apart";
}

}  // namespace
}  // namespace Skorvan
