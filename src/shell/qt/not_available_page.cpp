/*
 * Shows a single centred, wrapping sentence in place of a page, and keeps the display name
 * separately from the title in that sentence.
 */
#include "shell/qt/not_available_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

not_available_page::not_available_page(const QString& title, std::string display_name, QWidget* parent)
    : QWidget(parent), display_name_(std::move(display_name))
{
    setObjectName(QStringLiteral("not_available_page"));
    // With the title Design the label reads: The page "Design" is not available yet.
    auto* text = new QLabel(QStringLiteral("The page \"%1\" is not available yet.").arg(title), this);
    text->setObjectName(QStringLiteral("not_available_text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
}

}  // namespace Skorvan
