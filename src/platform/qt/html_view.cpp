#include "platform/qt/html_view.h"

#include "platform/qt/exception_boundary.h"

namespace Skorvan {

html_view::html_view(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    // A long page is laid out once: a scroll bar that appears only after the first layout would
    // narrow the page and lay it out again. Nothing is ever undone in a view that cannot be edited.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    document()->setUndoRedoEnabled(false);
}

void html_view::navigate_to_string(const std::string& html)
{
    if (navigation_starting) {
        run_guarded("html view navigation starting", navigation_starting);
    }
    setHtml(QString::fromStdString(html));
    if (navigation_completed) {
        run_guarded("html view navigation completed", navigation_completed);
    }
}

// An empty value, not a null one: on a null answer the document would read the file itself.
QVariant html_view::loadResource(int, const QUrl&)
{
    return QVariant(QByteArray());
}

}  // namespace Skorvan
