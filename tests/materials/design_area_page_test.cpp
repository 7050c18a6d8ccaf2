// The design area passes being shown and hidden on to the page it shows.
#include "materials/design_area_page.h"

#include "support/recording_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::page_journal;
using testing::recording_page;

// Ignores page changes and keeps the last header, which is enough to see which item was selected.
class silent_navigation_view final : public navigation_view_interface {
public:
    void show_page(const navigation_page&) override {}
    void show_header(const std::optional<std::string>& shown) override { header = shown; }
    std::optional<std::string> header;
};

TEST(design_area_page_test, the_first_showing_picks_the_first_page_and_later_ones_pass_on)
{
    page_journal journal;
    recording_page materials("materials", journal);
    recording_page groups("groups", journal);
    silent_navigation_view view;
    navigation_host navigation(view);
    for (const auto& item : design_area_items) {
        navigation.add_item(navigation_item{std::string(item.field), std::string(item.text), "Segoe MDL2 Assets",
                                            item.icon_glyph,
                                            item.header ? std::optional<std::string>(*item.header) : std::nullopt});
    }
    navigation.set_item_page(0, navigation_page{&materials, nullptr});
    navigation.set_item_page(1, navigation_page{&groups, nullptr});
    // The callback stands for the user's first choice: it selects item 0, and so the materials
    // page, when the area is first shown.
    design_area_page area(navigation, [&] { navigation.item_selected(0); });

    area.becomes_inactive();
    EXPECT_TRUE(journal.empty()) << "nothing is shown before the first showing";
    area.becomes_active();
    EXPECT_EQ(view.header, "Manage Materials");
    // Switching while the area is shown hides the materials page before it shows the groups page.
    navigation.selection_changed("Material Safety Groups");
    area.becomes_inactive();
    // The second showing must not run the callback again, as that would go back to materials; the
    // journal has to end with "groups.active".
    area.becomes_active();
    EXPECT_THAT(journal, ElementsAre("materials.active", "materials.inactive", "groups.active", "groups.inactive", "groups.active"));
}

}  // namespace
}  // namespace Skorvan
