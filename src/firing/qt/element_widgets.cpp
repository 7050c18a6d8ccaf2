/*
 * Applies colours through each widget's own palette, and chooses between picture and plain text
 * for labels.
 */
#include "firing/qt/element_widgets.h"

#include "platform/qt/glyph_pixmap.h"
#include "platform/qt/icon_glyphs.h"

#include <QStyle>

namespace Skorvan {

void paint_foreground(QWidget& widget, std::uint32_t argb)
{
    // Works on a copy of the current palette, so roles not named here keep their colours.
    QPalette palette = widget.palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor::fromRgba(argb));
    }
    widget.setPalette(palette);
}

void paint_background(QWidget& widget, std::uint32_t argb)
{
    const QColor colour = QColor::fromRgba(argb);
    QPalette palette = widget.palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, colour);
    }
    widget.setPalette(palette);
    // Without auto-fill a plain widget does not paint its palette background, so alpha 0 lets the
    // parent show through.
    widget.setAutoFillBackground(colour.alpha() != 0);
}

bool is_glyph_text(const std::string& text)
{
    const QString shown = QString::fromStdString(text);
    if (shown.isEmpty()) {
        return false;
    }
    // One code point outside U+E000 to U+F8FF makes the whole text ordinary, so an icon followed
    // by a letter is shown as text.
    for (const char32_t code_point : shown.toUcs4()) {
        if (code_point < 0xE000 || code_point > 0xF8FF) {
            return false;
        }
    }
    return true;
}

void show_text(QLabel& label, const std::string& text, const std::string& font_family, std::uint32_t argb, int size)
{
    if (!font_family.empty() && is_glyph_text(text)) {
        label.setPixmap(glyph_pixmap(font_family, text, QColor::fromRgba(argb), size));
        label.setToolTip({});
        return;
    }
    // The colour and size are not used on this path; the label keeps its own palette and font.
    label.setText(QString::fromStdString(text));
}

}  // namespace Skorvan
