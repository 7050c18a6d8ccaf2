#include "platform/qt/icon_glyphs.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

namespace Skorvan {

namespace {

void use_free_icon_theme_as_fallback()
{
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
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            QIcon::setThemeName(free_theme);
        }
        QIcon::setFallbackThemeName(free_theme);
        return true;
    }();
    (void)done;
}

}  // namespace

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
        icon = QApplication::style()->standardIcon(glyph->fallback);
    }
    return icon;
}

QIcon glyph_pair_icon(std::string_view font_family, char32_t first, char32_t second, int size)
{
    QPixmap pair(size * 2, size);
    pair.fill(Qt::transparent);
    {
        QPainter painter(&pair);
        painter.drawPixmap(0, 0, glyph_icon(font_family, first).pixmap(size, size));
        painter.drawPixmap(size, 0, glyph_icon(font_family, second).pixmap(size, size));
    }
    return QIcon(pair);
}

}  // namespace Skorvan
