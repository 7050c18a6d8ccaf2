/*
 * Builds one centred, wrapping label showing the text it is given, and returns it without a parent
 * for the caller to place.
 */
#include "unit_pages/qt/qt_plain_device_page_factory.h"

#include <QLabel>

namespace Skorvan {

QWidget* qt_plain_device_page_factory::make_widget(const std::string& not_available_text)
{
    auto* text = new QLabel(QString::fromStdString(not_available_text));
    text->setObjectName(QStringLiteral("plain_device_page"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    return text;
}

}  // namespace Skorvan
