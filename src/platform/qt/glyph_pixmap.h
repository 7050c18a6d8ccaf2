#pragma once

// Icon-font glyph texts as pictures: each glyph of the text is drawn from its icon (icon_glyphs.h),
// side by side, in one colour, so a page that names "U+E785 in red" shows a red open padlock.

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <string>
#include <string_view>

namespace Skorvan {

// `glyphs` is UTF-8; `size` the height of one glyph in pixels. Glyphs missing from the table are
// left out; a null pixmap when none is known.
QPixmap glyph_pixmap(std::string_view font_family, const std::string& glyphs, QColor colour, int size);
QIcon glyph_text_icon(std::string_view font_family, const std::string& glyphs, QColor colour, int size);

}  // namespace Skorvan
