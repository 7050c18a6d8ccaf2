/*
 * Checks the table that maps a font family and code point to a themed icon. Table entries must
 * give a drawable icon, and a pair must occur only once, since a lookup returns a single entry.
 */
#include "platform/qt/icon_glyphs.h"

#include "platform_qt/qt_test_application.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Skorvan {
namespace {

TEST(icon_glyphs, every_glyph_in_the_table_has_an_icon)
{
    testing::qt_test_application();
    for (const auto& glyph : icon_glyphs) {
        const QIcon icon = glyph_icon(glyph.font_family, glyph.code_point);
        EXPECT_FALSE(icon.isNull()) << glyph.theme_icon;
        // An icon object can be non-null and still have nothing to draw, so a pixmap is requested
        // as well.
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << glyph.theme_icon;
        // The theme name can be compared only where Adwaita is installed. On other machines the
        // two checks above still require a usable icon.
        if (std::filesystem::exists("/usr/share/icons/Adwaita/index.theme")) {
            EXPECT_EQ(icon.name().toStdString(), glyph.theme_icon) << "the free theme is installed but not used";
        }
    }
}

TEST(icon_glyphs, glyphs_are_looked_up_by_font_family_and_code_point)
{
    testing::qt_test_application();
    const icon_glyph* settings = find_icon_glyph("Segoe MDL2 Assets", U'\uE713');
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->theme_icon, "preferences-system-symbolic");
    ASSERT_NE(find_icon_glyph("Wingdings", U'M'), nullptr);
    // The same letter in another font is another glyph.
    EXPECT_EQ(find_icon_glyph("Segoe MDL2 Assets", U'M'), nullptr);
    // A code point outside the table gives a null icon instead of a substitute.
    EXPECT_TRUE(glyph_icon("Segoe MDL2 Assets", U'\uFFFF').isNull());
}

TEST(icon_glyphs, no_glyph_appears_twice)
{
    for (std::size_t i = 0; i < icon_glyphs.size(); ++i) {
        // Starting at i + 1 compares each pair once and keeps an entry from matching itself.
        for (std::size_t j = i + 1; j < icon_glyphs.size(); ++j) {
            EXPECT_FALSE(icon_glyphs[i].font_family == icon_glyphs[j].font_family &&
                         icon_glyphs[i].code_point == icon_glyphs[j].code_point)
                << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace Skorvan
