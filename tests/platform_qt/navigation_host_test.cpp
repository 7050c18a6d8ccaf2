/*
 * Checks how the navigation host turns a selected item text into page changes, without real
 * widgets. The host finds the item by its text, tells the page being left and then the page being
 * shown, and passes page and header to the view. Recording pages write their notifications into
 * one shared journal, so the order across pages can be compared, while a fake view collects what
 * it was asked to show.
 */
#include "platform/qt/navigation_host.h"

#include "platform_qt/recording_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::page_journal;
using testing::recording_page;

// Keeps every call in order, so a test can tell a repeated show from none. The page pointers are
// not owned and serve only for comparison with the fixture's pages.
class fake_navigation_view final : public navigation_view_interface {
public:
    void show_page(const navigation_page& page) override { pages.push_back(page.contract); }
    void show_header(const std::optional<std::string>& header) override { headers.push_back(header); }

    std::vector<ui_interface*> pages;
    std::vector<std::optional<std::string>> headers;
};

class navigation_host_test : public ::testing::Test {
protected:
    navigation_host_test()
    {
        add("Design", std::nullopt, design);
        add("Firing", "Testing and Firing the show", firing);
        add("Settings & Tools", "Application settings and tools", settings);
    }

    void add(const std::string& text, std::optional<std::string> header, recording_page& page)
    {
        // The object name differs from the text on purpose: the tests select by text, and
        // "item_Firing" would not match "Firing".
        const auto index = host.add_item(navigation_item{"item_" + text, text, "", 0, std::move(header)});
        // The page is attached in a second step through the index add_item returned. Its second
        // member stays null, as the fake view looks at the contract alone.
        host.set_item_page(index, navigation_page{&page, nullptr});
    }

    page_journal journal;
    recording_page design{"design", journal};
    recording_page firing{"firing", journal};
    recording_page settings{"settings", journal};
    fake_navigation_view view;
    // Declared after the view and the pages it refers to, so it is destroyed before them.
    navigation_host host{view};
};

TEST_F(navigation_host_test, first_choice_only_activates_the_chosen_page)
{
    host.selection_changed("Firing");

    EXPECT_THAT(journal, ElementsAre("firing.active"));
    EXPECT_EQ(host.shown_page(), &firing);
    // Items count from 0 in the order they were added, so "Firing" after "Design" is 1.
    EXPECT_EQ(host.shown_item(), 1u);
    EXPECT_THAT(view.headers, ElementsAre(std::optional<std::string>("Testing and Firing the show")));
}

TEST_F(navigation_host_test, the_page_left_is_told_before_the_page_shown)
{
    host.selection_changed("Design");
    host.selection_changed("Firing");
    host.selection_changed("Settings & Tools");

    EXPECT_THAT(journal, ElementsAre("design.active", "design.inactive", "firing.active", "firing.inactive",
                                     "settings.active"));
    EXPECT_THAT(view.pages, ElementsAre(&design, &firing, &settings));
    // "Design" has no header at all, not an empty one.
    EXPECT_THAT(view.headers, ElementsAre(std::nullopt, std::optional<std::string>("Testing and Firing the show"),
                                          std::optional<std::string>("Application settings and tools")));
}

TEST_F(navigation_host_test, texts_compare_exactly_and_an_unknown_text_keeps_the_shown_page)
{
    host.selection_changed("Design");
    // The texts differ from an item by case, by a trailing space, by extra words, or are empty;
    // none may match.
    for (const char* text : {"design", "Design ", "Firing units", ""}) {
        journal.clear();
        host.selection_changed(text);
        // An unknown text still restarts the shown page, so it gets the inactive and active pair
        // although the page does not change.
        EXPECT_THAT(journal, ElementsAre("design.inactive", "design.active")) << '"' << text << '"';
    }
    EXPECT_EQ(host.shown_page(), &design);
    // The single entry comes from choosing "Design" at the start; the four unknown texts did not
    // reach the view.
    EXPECT_EQ(view.pages.size(), 1u);
    EXPECT_EQ(view.headers.size(), 1u);
}

TEST_F(navigation_host_test, choosing_the_shown_item_again_restarts_it)
{
    host.selection_changed("Firing");
    host.selection_changed("Firing");
    // Choosing the shown item again is not skipped: the page is told it is left and then shown
    // once more.
    EXPECT_THAT(journal, ElementsAre("firing.active", "firing.inactive", "firing.active"));
}

// Between add_item and set_item_page an item has no page. Selecting it then must leave the host
// without a shown page and the view untouched, header included, although the item has one.
TEST(navigation_host, an_item_without_its_page_yet_changes_nothing)
{
    fake_navigation_view view;
    navigation_host host(view);
    host.add_item(navigation_item{"nav_view_item_iu", "Interface units", "", 0, "Manage Interface Units"});

    host.selection_changed("Interface units");

    EXPECT_EQ(host.shown_page(), nullptr);
    EXPECT_THAT(view.pages, IsEmpty());
    EXPECT_THAT(view.headers, IsEmpty());
}

TEST(navigation_host, a_page_for_an_unknown_item_is_refused)
{
    fake_navigation_view view;
    navigation_host host(view);
    // No item was added, so even index 0 is out of range and throws.
    EXPECT_THROW(host.set_item_page(0, navigation_page{}), std::out_of_range);
}

}  // namespace
}  // namespace Skorvan
