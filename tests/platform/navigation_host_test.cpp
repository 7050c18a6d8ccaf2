/*
 * Checks how a navigation host turns a chosen item, given by text or by index, into calls on its
 * view and on the pages. Pages write their activations and deactivations into one shared journal,
 * so the order between different pages can be compared. The fake view records the pages and
 * headers it is told to show, which separates what the user would see from what the pages are
 * told.
 */
#include "platform/navigation_host.h"

#include "support/recording_page.h"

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

// Keeps every call in order, including a null page or an absent header, so a test can tell
// "cleared" from "never called".
class fake_navigation_view final : public navigation_view_interface {
public:
    void show_page(const navigation_page& page) override { pages.push_back(page.contract); }
    void show_header(const std::optional<std::string>& header) override { headers.push_back(header); }

    std::vector<ui_interface*> pages;
    std::vector<std::optional<std::string>> headers;
};

// Starts with three items that have pages at the indexes 0 to 2 and with nothing chosen yet.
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
        // The page is attached in a second step through the index that add_item returns. The
        // stretch between the two steps, an item without a page, has a test of its own further
        // down.
        const auto index = host.add_item(navigation_item{"item_" + text, text, "", 0, std::move(header)});
        host.set_item_page(index, navigation_page{&page, nullptr});
    }

    // The order of these members matters: the pages are built on the journal and the host on the
    // view, so each must exist before its user and be destroyed after it.
    page_journal journal;
    recording_page design{"design", journal};
    recording_page firing{"firing", journal};
    recording_page settings{"settings", journal};
    fake_navigation_view view;
    navigation_host host{view};
};

TEST_F(navigation_host_test, first_choice_only_activates_the_chosen_page)
{
    host.selection_changed("Firing");

    // No page was shown before, so there is no deactivation to record.
    EXPECT_THAT(journal, ElementsAre("firing.active"));
    EXPECT_EQ(host.shown_page(), &firing);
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
    for (const char* text : {"design", "Design ", "Firing units", ""}) {
        journal.clear();
        host.selection_changed(text);
        // An unknown text still runs the leave and enter steps on the page already shown. Only the
        // view is left alone, as the sizes checked after the loop prove.
        EXPECT_THAT(journal, ElementsAre("design.inactive", "design.active")) << '"' << text << '"';
    }
    EXPECT_EQ(host.shown_page(), &design);
    EXPECT_EQ(view.pages.size(), 1u);
    EXPECT_EQ(view.headers.size(), 1u);
}

TEST_F(navigation_host_test, choosing_the_shown_item_again_restarts_it)
{
    host.selection_changed("Firing");
    host.selection_changed("Firing");
    EXPECT_THAT(journal, ElementsAre("firing.active", "firing.inactive", "firing.active"));
}

TEST_F(navigation_host_test, items_of_one_text_are_told_apart_when_chosen_by_item)
{
    recording_page second_design{"second design", journal};
    // Index 1 pushes "Firing" to 2. Both items now have the text "Design", so only the index can
    // tell them apart.
    host.insert_item(1, navigation_item{"item_design_2", "Design", "", 0, "Second"}, navigation_page{&second_design, nullptr});

    host.item_selected(1);
    host.item_selected(0);

    EXPECT_THAT(journal, ElementsAre("second design.active", "second design.inactive", "design.active"));
    EXPECT_EQ(host.index_of(&second_design), 1u);
    EXPECT_EQ(host.index_of(&firing), 2u);
}

TEST_F(navigation_host_test, inserting_before_the_shown_item_keeps_it_shown)
{
    host.item_selected(1);  // Firing
    recording_page extra{"extra", journal};
    // The insertion at 0 moves the shown item from index 1 to 2. The host has to move its stored
    // index too, or it would name "Design" as shown.
    host.insert_item(0, navigation_item{"item_extra", "Extra", "", 0, std::nullopt}, navigation_page{&extra, nullptr});

    EXPECT_EQ(host.shown_item(), 2u);
    EXPECT_EQ(host.shown_page(), &firing);
    EXPECT_EQ(host.items()[2].text, "Firing");
}

TEST_F(navigation_host_test, removing_the_shown_item_clears_content_and_header_without_telling_the_page)
{
    host.item_selected(1);
    // Drops the activation from the selection above, so that the journal holds only what the
    // removal causes.
    journal.clear();

    host.remove_item(1);

    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(host.shown_page(), nullptr);
    EXPECT_EQ(host.shown_item(), std::nullopt);
    // The view receives an explicit null page and an absent header, which empties it instead of
    // leaving the removed page on screen.
    EXPECT_EQ(view.pages.back(), nullptr);
    EXPECT_EQ(view.headers.back(), std::nullopt);
    EXPECT_EQ(host.index_of(&firing), std::nullopt);
    EXPECT_EQ(host.items().size(), 2u);
}

TEST_F(navigation_host_test, removing_another_item_keeps_the_shown_page_and_shifts_its_index)
{
    host.item_selected(2);  // Settings
    host.remove_item(0);

    EXPECT_EQ(host.shown_page(), &settings);
    // Removing index 0 moves the shown item from 2 to 1.
    EXPECT_EQ(host.shown_item(), 1u);
    // Two items are left, so 2 is no longer an index that can be removed, and 3 lies beyond the
    // end for an insertion.
    EXPECT_THROW(host.remove_item(2), std::out_of_range);
    EXPECT_THROW(host.insert_item(3, navigation_item{}), std::out_of_range);
}

TEST(navigation_host, an_item_without_its_page_yet_changes_nothing)
{
    fake_navigation_view view;
    navigation_host host(view);
    host.add_item(navigation_item{"nav_view_item_iu", "Interface units", "", 0, "Manage Interface Units"});

    // The item is found by its text but has no page, so neither its header nor an empty page goes
    // to the view.
    host.selection_changed("Interface units");

    EXPECT_EQ(host.shown_page(), nullptr);
    EXPECT_THAT(view.pages, IsEmpty());
    EXPECT_THAT(view.headers, IsEmpty());
}

TEST(navigation_host, a_page_for_an_unknown_item_is_refused)
{
    fake_navigation_view view;
    navigation_host host(view);
    EXPECT_THROW(host.set_item_page(0, navigation_page{}), std::out_of_range);
}

}  // namespace
}  // namespace Skorvan
