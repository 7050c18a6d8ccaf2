#pragma once

// Small helpers the firing side's widgets share: ARGB colours on widgets, glyph texts shown as
// pictures; their error images come from the platform layer.

#include "platform/qt/error_image.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <string>

namespace Skorvan {

// Text, window text and button text in one colour.
void paint_foreground(QWidget& widget, std::uint32_t argb);
// A filled background; a transparent colour clears it.
void paint_background(QWidget& widget, std::uint32_t argb);
// Icon-font texts: every code point in the private use area.
bool is_glyph_text(const std::string& text);
// `text` on `label`: as a picture when it is a glyph text of `font_family`, else as text.
void show_text(QLabel& label, const std::string& text, const std::string& font_family, std::uint32_t argb, int size);

}  // namespace Skorvan
