/*
 * Turns a font family and code point into a QIcon by way of the glyph table. A lookup finds the
 * row, the icon theme is asked for the row's name, and the style's standard icon stands in when
 * the theme has none. The multi-glyph functions build on that single lookup and paint its results
 * into pixmaps, stacked or side by side.
 */
#include "platform/qt/icon_glyphs.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace Skorvan {

namespace {

void use_free_icon_theme_as_fallback()
{
    // The initialiser of a function-local static runs once, on the first call, so later icon
    // lookups do not search the folders again.
    static const bool done = [] {
        // A desktop without a theme of its own (a bare X server, the offscreen platform) gets the
        // free theme; a desktop theme that lacks one of our icons falls back to it.
        const QString free_theme = QStringLiteral("Adwaita");
        // Some platform plugins (offscreen, minimal) search no system icon folder at all.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder)) {
                paths << folder;
            }
        }
        QIcon::setThemeSearchPaths(paths);
        // hicolor is the base theme that icon themes fall back to, so having only that counts as
        // having no desktop theme.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            QIcon::setThemeName(free_theme);
        }
        QIcon::setFallbackThemeName(free_theme);
        return true;
    }();
    (void)done;
}

constexpr int stacked_icon_sizes[] = {16, 24, 32, 48};
constexpr double badge_scale = 0.6;

}  // namespace

// The first matching row wins, so a second row for the same font and code point would never be
// found. The pointer refers to the constant table and stays valid for the whole run.
const icon_glyph* find_icon_glyph(std::string_view font_family, char32_t code_point)
{
    for (const auto& glyph : icon_glyphs) {
        if (glyph.font_family == font_family && glyph.code_point == code_point) {
            return &glyph;
        }
    }
    return nullptr;
}

QIcon glyph_icon(std::string_view font_family, char32_t code_point)
{
    const icon_glyph* glyph = find_icon_glyph(font_family, code_point);
    if (glyph == nullptr) {
        return {};
    }
    use_free_icon_theme_as_fallback();
    const QString name = QString::fromUtf8(glyph->theme_icon.data(), static_cast<qsizetype>(glyph->theme_icon.size()));
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) {
        // The style belongs to the application object, which must therefore exist before this
        // call.
        icon = QApplication::style()->standardIcon(glyph->fallback);
    }
    return icon;
}

QIcon glyph_icon(std::string_view font_family, std::u32string_view glyphs)
{
    std::vector<QIcon> layers;
    for (const char32_t glyph : glyphs) {
        QIcon layer = glyph_icon(font_family, glyph);
        if (!layer.isNull()) {
            layers.push_back(std::move(layer));
        }
    }
    // A single known glyph keeps its own icon, which can supply other sizes than the fixed ones
    // painted below.
    if (layers.size() <= 1) {
        return layers.empty() ? QIcon() : layers.front();
    }
    QIcon stacked;
    for (const int size : stacked_icon_sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        layers.front().paint(&painter, QRect(0, 0, size, size));
        // The cast rounds down: at size 16 the badge is 9 pixels (from 9.6) and starts at 16 - 9 =
        // 7; at 48 it is 28 and starts at 20. A third glyph is painted over the second in the same
        // corner.
        const int badge = static_cast<int>(size * badge_scale);
        for (std::size_t i = 1; i < layers.size(); ++i) {
            layers[i].paint(&painter, QRect(size - badge, size - badge, badge, badge));
        }
        // Painting ends before the pixmap is copied into the icon.
        painter.end();
        stacked.addPixmap(pixmap);
    }
    return stacked;
}

QIcon glyph_pair_icon(std::string_view font_family, char32_t first, char32_t second, int size)
{
    QPixmap pair(size * 2, size);
    pair.fill(Qt::transparent);
    {
        QPainter painter(&pair);
        // A glyph without an icon gives a null pixmap, which draws nothing and leaves its half
        // transparent; the pair keeps its width, 40 by 20 pixels at size 20.
        painter.drawPixmap(0, 0, glyph_icon(font_family, first).pixmap(size, size));
        painter.drawPixmap(size, 0, glyph_icon(font_family, second).pixmap(size, size));
    }
    return QIcon(pair);
}

}  // namespace Skorvan
