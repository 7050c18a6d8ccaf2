/*
 * Checks the real navigation widget: a list of items, a header label and a stack of pages.
 * Selecting a list item swaps the current widget in the stack, sets or hides the header and
 * notifies the pages, which log to a shared journal. The tests also cover items added or removed
 * later, where list rows shift and the content must still belong to the right item.
 */
#include "platform/qt/navigation_view.h"

#include "platform/qt/icon_glyphs.h"
#include "platform_qt/qt_test_application.h"
#include "support/recording_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QPointer>
#include <QCoreApplication>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;
using testing::page_journal;
using testing::recording_page;

// Is both the widget placed in the stack and the page that gets notified, which is why the tests
// pass the same pointer twice.
class recording_widget_page final : public QWidget, public recording_page {
public:
    recording_widget_page(std::string name, page_journal& journal) : recording_page(std::move(name), journal) {}
};

class navigation_view_test : public ::testing::Test {
protected:
    navigation_view_test()
    {
        view.add_item(navigation_item{"item_a", "Alpha", std::string(segoe_mdl2_assets), U'\uE713', "Alpha header"});
        view.add_item(navigation_item{"item_b", "Beta", std::string(wingdings), U'M', std::nullopt});
        view.set_item_page(0, alpha, alpha);
        view.set_item_page(1, beta, beta);
    }

    QApplication& app = testing::qt_test_application();  // before any widget
    page_journal journal;
    navigation_view view{QStringLiteral("nav_view")};
    // Created without a parent and handed to the view in the constructor. The view deletes a page
    // when its item is removed, so a test must not delete it too.
    recording_widget_page* alpha = new recording_widget_page("alpha", journal);
    recording_widget_page* beta = new recording_widget_page("beta", journal);
};

TEST_F(navigation_view_test, names_its_widgets_after_the_view)
{
    ASSERT_NE(view.findChild<QListWidget*>(QStringLiteral("nav_view")), nullptr);
    ASSERT_NE(view.findChild<QLabel*>(QStringLiteral("nav_view_header")), nullptr);
    ASSERT_NE(view.findChild<QStackedWidget*>(QStringLiteral("nav_view_content")), nullptr);
    QListWidget* list = view.item_list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alpha"));
    // The item's name travels in the user role, apart from the text, which need not be unique.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("item_a"));
    EXPECT_FALSE(list->item(1)->icon().isNull());
}

TEST_F(navigation_view_test, clicking_items_swaps_pages_and_headers_in_order)
{
    // A child widget counts as visible only when its ancestors are shown, so without this the
    // isVisible check below would fail.
    view.show();
    EXPECT_TRUE(view.header_label()->isHidden());
    view.select_item(0);
    EXPECT_EQ(view.content_area()->currentWidget(), alpha);
    EXPECT_EQ(view.header_label()->text(), QStringLiteral("Alpha header"));
    EXPECT_TRUE(view.header_label()->isVisible());

    view.select_item(1);
    EXPECT_EQ(view.content_area()->currentWidget(), beta);
    // Beta has no header, so the label is hidden instead of keeping "Alpha header" on screen.
    EXPECT_TRUE(view.header_label()->isHidden());
    EXPECT_THAT(journal, ElementsAre("alpha.active", "alpha.inactive", "beta.active"));
}

TEST_F(navigation_view_test, content_area_is_empty_until_an_item_is_chosen)
{
    // Index 0 holds an empty page of the view's own, so the added pages start after it.
    EXPECT_EQ(view.content_area()->currentIndex(), 0);
    EXPECT_NE(view.content_area()->currentWidget(), alpha);
    EXPECT_NE(view.content_area()->currentWidget(), beta);
    EXPECT_TRUE(journal.empty());
}

TEST_F(navigation_view_test, by_item_two_items_of_one_text_show_their_own_pages)
{
    // Alpha and its twin have the same text, so a choice by text could not tell them apart. The
    // mode is switched before the twin is added.
    view.select_by_item();
    auto* twin = new recording_widget_page("twin", journal);
    // Inserting at 1 makes the rows Alpha, twin, Beta, so row 1 no longer leads to Beta.
    view.insert_item(1, navigation_item{"item_twin", "Alpha", std::string(segoe_mdl2_assets), U'\uEC05', "Twin header"}, twin,
                     twin);
    ASSERT_EQ(view.item_list()->item(1)->text(), QStringLiteral("Alpha"));

    view.select_item(1);
    EXPECT_EQ(view.content_area()->currentWidget(), twin);
    view.select_item(0);
    EXPECT_EQ(view.content_area()->currentWidget(), alpha);
    EXPECT_THAT(journal, ElementsAre("twin.active", "twin.inactive", "alpha.active"));
}

TEST_F(navigation_view_test, removing_the_shown_item_empties_the_content_and_hides_the_header)
{
    view.show();
    view.select_item(0);
    journal.clear();

    // Becomes null when the widget is destroyed, whereas the plain alpha pointer would be left
    // dangling.
    QPointer<QWidget> removed = alpha;
    view.remove_item(0);

    EXPECT_EQ(view.item_list()->count(), 1);
    EXPECT_EQ(view.content_area()->currentIndex(), 0);
    EXPECT_TRUE(view.header_label()->isHidden());
    // The journal was cleared after the selection, so this shows that a removed page is not told
    // it became inactive.
    EXPECT_TRUE(journal.empty());
    // The page is deleted through a deferred delete event. No event loop runs here, so the event
    // has to be delivered explicitly before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(removed.isNull());
}

}  // namespace
}  // namespace Skorvan
