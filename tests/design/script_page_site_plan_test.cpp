// The site plan's editing commands on a page of the bench: the merge tags the text dialog offers,
// the add commands with their dialogs, editing the selection, the properties and background
// picture, and what a dialog answered after the page went does.

#include "design/script_page.h"
#include "design/site_plan_text_tags.h"
#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/ellipse_placement_item_setup_dialog.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/image_placement_item_setup_dialog.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/line_placement_item_setup_dialog.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/rectangle_placement_item_setup_dialog.h"
#include "placement_surface/site_plan_setup_dialog.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/text_placement_item_setup_dialog.h"
#include "site_plan_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::tag_list_item;
using PlacementSurface::placement_item;
using PlacementSurface::placement_item_z_order;
using testing::script_page_bench;
using testing::site_plan_fixture;

// An empty group stands for a position without a custom wiring group, which is how the P3 row
// below asks for the fallback to the position's own name.
std::shared_ptr<DataModels::position> position_named(std::string name, std::string group = {})
{
    auto p = std::make_shared<DataModels::position>();
    p->set_position_name(std::move(name));
    p->set_wiring_group_custom(std::move(group));
    return p;
}

// Keeps the order of the tags, so comparing the result with an expected list checks the sequence
// as well as the contents.
std::vector<std::string> forms(const std::vector<tag_list_item>& tags)
{
    std::vector<std::string> out;
    for (const auto& t : tags) {
        out.push_back(t.tag_form);
    }
    return out;
}

// These six are expected first in each list, whatever positions the show has. They take indexes 0
// to 5, so the first position tag is at index 6.
const std::vector<std::string> fixed_forms{"[[PAGE_NUMBER]]", "[[PAGE_COUNT]]", "[[TITLE]]",
                                           "[[LOCATION]]",    "[[CLIENT]]",     "[[SHOW_DATE_TIME]]"};

// Works on a copy, so the shared list stays as it is for the other rows. The fixed forms go in
// front because the comparison depends on order.
std::vector<std::string> with_fixed(std::vector<std::string> rest)
{
    auto all = fixed_forms;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// The expected order is the fixed tags, then three tags for each position in turn, and only then
// the address lists, one for each distinct group. Two positions that share group G therefore give
// 6 + 2 * 3 + 1 = 13 tags, with G's list once at the end. Group names are compared with case, so g
// and G get a list each.
TEST(site_plan_text_tags_test, the_show_offers_its_own_tags_three_per_position_and_one_address_list_per_group)
{
    struct row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> positions;  // name, custom group
        std::vector<std::string> expected;
    };
    const std::vector<row> rows{
        {"no positions", {}, fixed_forms},
        {"two positions in one group",
         {{"P1", "G"}, {"P2", "G"}},
         with_fixed({"[[P1_WIRING_GROUP]]", "[[P1_HEIGHT]]", "[[P1_CUE_COUNT]]", "[[P2_WIRING_GROUP]]", "[[P2_HEIGHT]]",
                     "[[P2_CUE_COUNT]]", "[[G_FA_LIST:, ]]"})},
        {"no custom group: the position's own name",
         {{"P3", ""}},
         with_fixed({"[[P3_WIRING_GROUP]]", "[[P3_HEIGHT]]", "[[P3_CUE_COUNT]]", "[[P3_FA_LIST:, ]]"})},
        {"groups differing in case are two",
         {{"A", "g"}, {"B", "G"}},
         with_fixed({"[[A_WIRING_GROUP]]", "[[A_HEIGHT]]", "[[A_CUE_COUNT]]", "[[B_WIRING_GROUP]]", "[[B_HEIGHT]]",
                     "[[B_CUE_COUNT]]", "[[g_FA_LIST:, ]]", "[[G_FA_LIST:, ]]"})},
    };
    for (const auto& r : rows) {
        observable_collection<DataModels::position> positions;
        for (const auto& [name, group] : r.positions) {
            positions.add(position_named(name, group));
        }
        EXPECT_EQ(forms(site_plan_text_tags_get(positions)), r.expected) << r.what;
    }
    // One position in one group gives ten tags: 0 to 5 are fixed, 6 to 8 belong to P1 and 9 is the
    // address list of G. The names checked here carry no brackets, and the list's name also lacks
    // the separator that its form includes.
    observable_collection<DataModels::position> one;
    one.add(position_named("P1", "G"));
    const auto tags = site_plan_text_tags_get(one);
    EXPECT_EQ(tags[6].tag_name, "P1_WIRING_GROUP");
    EXPECT_EQ(tags[6].tag_help, "Position wiring group");
    EXPECT_EQ(tags[9].tag_name, "G_FA_LIST");
    EXPECT_EQ(tags[9].tag_help, "Firing addresses in use at this position");
}

TEST_F(site_plan_fixture, a_confirmed_add_dialog_puts_one_visible_item_with_its_values_on_the_plan)
{
    // The answer has to be scripted before the command is pressed, since a dialog that finds no
    // script stays open. The handler first checks the defaults the dialog opened with and then
    // acts as the user.
    bench.logic_dialogs.script<text_placement_item_setup_dialog>([](text_placement_item_setup_dialog& d) {
        EXPECT_EQ(d.get_text(), "Type your text here");
        EXPECT_EQ(d.get_font_family(), "Arial");
        EXPECT_EQ(d.font_size, 10.0);
        EXPECT_EQ(d.get_font_weight(), 400);
        EXPECT_EQ(d.text_alignment, 1);
        EXPECT_EQ(d.get_text_wrapping(), 2);
        EXPECT_EQ(d.width, 10.0);
        // NaN compares unequal to everything, itself included, so EXPECT_EQ could not check this
        // default.
        EXPECT_TRUE(std::isnan(d.z_order));
        // Six is the number of fixed tags, which is all a show without positions has to offer.
        EXPECT_EQ(d.tags.size(), 6U);
        // Only the left edge is typed over. The checks after the press then show both a changed
        // value and an untouched default, the text, reaching the item.
        d.set_text("left_textbox", "5");
        return logic_dialog_result::primary;
    });
    page->site_plan_add_text_pressed();
    const auto text = only_added<PlacementSurface::text_placement_item>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->left_get(), 5.0);
    EXPECT_EQ(text->get_text(), "Type your text here");
    EXPECT_EQ(text->user_visibility(), PlacementSurface::visibility::visible);
    EXPECT_TRUE(page->changes_made());
}

// Runs four kinds of item through three answers, twelve cases in all. Close and dismissed must
// both leave the plan and its changed state alone, and only primary adds an item.
TEST_F(site_plan_fixture, every_shape_dialog_opens_with_its_defaults_and_only_confirm_adds)
{
    // For each case answer is called first to script the dialog, then press opens it, and is_kind
    // looks at the added item only when the dialog was confirmed.
    struct row {
        const char* what;
        std::function<void(script_page&)> press;
        std::function<void(testing::scripted_logic_dialog_service&, logic_dialog_result)> answer;
        std::function<bool(const std::shared_ptr<placement_item>&)> is_kind;
    };
    const DataModels::colour black{0, 0, 0, 255};
    const DataModels::colour white{255, 255, 255, 255};
    const std::vector<row> rows{
        {"rectangle", [](script_page& p) { p.site_plan_add_rectangle_pressed(); },
         [&](auto& dialogs, logic_dialog_result answer) {
             // The inner handler runs when the command is pressed, after the enclosing lambda has
             // returned, so it takes its own copy of answer and the colours. The template keyword
             // is needed because dialogs has a deduced type here.
             dialogs.template script<rectangle_placement_item_setup_dialog>([=](rectangle_placement_item_setup_dialog& d) {
                 EXPECT_EQ(d.border_thickness, 0.0);
                 EXPECT_EQ(d.top_left_radius + d.bottom_right_radius, 0.0);
                 EXPECT_EQ(d.get_border_colour(), black);
                 EXPECT_EQ(d.get_background_colour(), white);
                 EXPECT_EQ(d.height, 10.0);
                 return answer;
             });
         },
         [](const auto& item) { return std::dynamic_pointer_cast<PlacementSurface::rectangle_placement_item>(item) != nullptr; }},
        {"ellipse", [](script_page& p) { p.site_plan_add_ellipse_pressed(); },
         [&](auto& dialogs, logic_dialog_result answer) {
             dialogs.template script<ellipse_placement_item_setup_dialog>([=](ellipse_placement_item_setup_dialog& d) {
                 EXPECT_EQ(d.get_background_colour(), white);
                 EXPECT_TRUE(d.interaction);
                 return answer;
             });
         },
         [](const auto& item) { return std::dynamic_pointer_cast<PlacementSurface::ellipse_placement_item>(item) != nullptr; }},
        {"line", [](script_page& p) { p.site_plan_add_line_pressed(); },
         [&](auto& dialogs, logic_dialog_result answer) {
             dialogs.template script<line_placement_item_setup_dialog>([=](line_placement_item_setup_dialog& d) {
                 EXPECT_EQ(d.x2, 10.0);
                 EXPECT_EQ(d.y2, 10.0);
                 EXPECT_EQ(d.stroke_style_id, 0);
                 EXPECT_EQ(d.stroke_thickness, 1.0);
                 return answer;
             });
         },
         [](const auto& item) { return std::dynamic_pointer_cast<PlacementSurface::line_placement_item>(item) != nullptr; }},
        {"picture", [](script_page& p) { p.site_plan_add_image_pressed(); },
         [&](auto& dialogs, logic_dialog_result answer) {
             dialogs.template script<image_placement_item_setup_dialog>([=](image_placement_item_setup_dialog& d) {
                 // There is no default picture, so the handler picks one. It does so for the
                 // cancelled answers too, which shows that a chosen file alone adds nothing.
                 EXPECT_FALSE(d.image_file.has_value());
                 d.image_file = "/plans/square.png";
                 return answer;
             });
         },
         [](const auto& item) { return std::dynamic_pointer_cast<PlacementSurface::image_placement_item>(item) != nullptr; }},
    };
    for (const auto& r : rows) {
        for (const auto answer : {logic_dialog_result::close, logic_dialog_result::dismissed, logic_dialog_result::primary}) {
            // A new bench for each case means changes_made() starts out false and no item or
            // scripted answer is left from the case before.
            script_page_bench fresh;
            // Joins the new bench to the fixture's picture service, so that answer_all() below
            // also answers the requests this page makes. It is set before the page is created.
            fresh.services.pictures = &pictures;
            fresh.area.becomes_active();
            script_page& p = fresh.new_script();
            // A new page already holds its grid, so the check is on growth from this count and not
            // on a total.
            const std::size_t before = p.site_plan_placement_items().size();
            r.answer(fresh.logic_dialogs, answer);
            r.press(p);
            // Queued work runs before the pictures are answered, so a request made from that work
            // is already waiting when answer_all() is called.
            fresh.ui.run_until_idle();
            pictures.answer_all();
            const bool confirmed = answer == logic_dialog_result::primary;
            // A wrong count ends the test here, because back() below is the new item only if the
            // list grew by exactly one.
            ASSERT_EQ(p.site_plan_placement_items().size(), before + (confirmed ? 1 : 0)) << r.what;
            EXPECT_EQ(p.changes_made(), confirmed) << r.what;
            if (confirmed) {
                EXPECT_TRUE(r.is_kind(p.site_plan_placement_items().back())) << r.what;
            }
        }
    }
}

// Four items are selected, the grid and three ellipses, but only the ellipses open a dialog. The
// answers are confirm, cancel, confirm, so the middle ellipse shows that a cancel neither changes
// its own item nor stops the dialogs that follow.
TEST_F(site_plan_fixture, editing_shows_one_dialog_per_selected_item_and_a_cancelled_one_leaves_its_item)
{
    const DataModels::colour black{0, 0, 0, 255};
    for (int i = 0; i < 3; ++i) {
        // The ellipses start at 0, 20 and 40 and are 10 wide, so they don't overlap. The names e0
        // to e2 come back as tooltip text and tell the dialogs apart.
        page->site_plan_ellipse_add(i * 20.0, 0, 10, 10, "e" + std::to_string(i), placement_item_z_order::dynamic, true, 0,
                                    black, black);
    }
    auto& surface = page->site_plan_placement_surface();
    // Selects everything on the plan, the grid included, so the edit command has to pass over an
    // item that has no dialog.
    for (const auto& item : page->site_plan_placement_items()) {
        surface.recursively_select(*item, 0, 0, 1, 1);
    }
    std::vector<std::string> seen;
    for (const auto answer : {logic_dialog_result::primary, logic_dialog_result::close, logic_dialog_result::primary}) {
        // The handlers run after this loop has ended, so each keeps its own answer by value. The
        // list seen outlives them and is shared by reference, which records the order in which the
        // dialogs open.
        bench.logic_dialogs.script<ellipse_placement_item_setup_dialog>([&seen, answer](ellipse_placement_item_setup_dialog& d) {
            seen.push_back(d.tooltip_text);
            // The width is typed in the cancelled dialog as well. The second ellipse still being
            // 10 wide afterwards shows that the typed value was dropped.
            d.set_text("width_textbox", "4");
            return answer;
        });
    }
    page->site_plan_edit_item_pressed();
    EXPECT_EQ(seen, (std::vector<std::string>{"e0", "e1", "e2"})) << "the grid has no dialog";
    const auto items = items_other_than_the_grid();
    // Stops before the indexing below if an ellipse is missing.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0]->width_get(), 4.0);
    EXPECT_EQ(items[1]->width_get(), 10.0);
    EXPECT_EQ(items[2]->width_get(), 4.0);
    EXPECT_TRUE(page->changes_made());
}

// The line runs from (1, 2) to (11, 12) and is moved by 5 and 3, so the dialog must show (6, 5) to
// (16, 15) and not the points it was created with.
TEST_F(site_plan_fixture, a_dragged_line_shows_and_keeps_its_moved_end_points)
{
    page->site_plan_line_add(1, 2, 11, 12, {}, placement_item_z_order::dynamic, true, {0, 0, 0, 255}, 0, 1);
    const auto line = only_added<PlacementSurface::line_placement_item>();
    ASSERT_NE(line, nullptr);
    // The move is relative to the current left and top, so the test needs no knowledge of where a
    // line's own origin lies.
    line->set_position(line->left_get() + 5, line->top_get() + 3);
    page->site_plan_placement_surface().recursively_select(*line, 0, 0, 1, 1);
    bench.logic_dialogs.script<line_placement_item_setup_dialog>([](line_placement_item_setup_dialog& d) {
        EXPECT_EQ(d.x1, 6.0);
        EXPECT_EQ(d.y1, 5.0);
        EXPECT_EQ(d.x2, 16.0);
        EXPECT_EQ(d.y2, 15.0);
        return logic_dialog_result::primary;
    });
    page->site_plan_edit_item_pressed();
    // Confirming without edits must leave the line where it was dragged. If the offset were
    // applied a second time, x1 would be 11 and y2 would be 18.
    EXPECT_EQ(line->get_x1(), 6.0);
    EXPECT_EQ(line->get_y2(), 15.0);
}

// The expected height is 1000 times a ratio of height to width. Without a picture the site gives
// the ratio, so 400 by 200 gives 1000 * 200 / 400 = 500. With a picture the site no longer counts:
// the square one gives 1000 on that same site.
TEST_F(site_plan_fixture, the_canvas_height_follows_the_picture_or_else_the_site)
{
    struct row {
        double width;
        double length;
        const char* picture;  // none: no background
        double expected_height;
        bool shows_background;
    };
    const std::vector<row> rows{
        {500, 500, nullptr, 1000, false},
        {400, 200, nullptr, 500, false},
        {400, 200, "/plans/field.png", 500, true},
        {400, 200, "/plans/square.png", 1000, true},
        {400, 200, "/plans/missing.png", 1000, false},  // unreadable: ratio 1, nothing to draw
    };
    // All rows run on the same page, each starting from what the last one left. The unreadable
    // picture follows the square one, so that row also checks that the earlier background is gone.
    for (const auto& r : rows) {
        bench.logic_dialogs.script<site_plan_setup_dialog>([&](site_plan_setup_dialog& d) {
            // The cast makes the text "400"; std::to_string on the double itself would give
            // "400.000000".
            d.set_text("width_textbox", std::to_string(static_cast<int>(r.width)));
            d.set_text("length_textbox", std::to_string(static_cast<int>(r.length)));
            if (r.picture != nullptr) {
                d.image_file = r.picture;
            } else {
                // The choice is cleared explicitly, so the row doesn't depend on what the dialog
                // opened with.
                d.image_file.reset();
            }
            return logic_dialog_result::primary;
        });
        page->site_plan_properties_pressed();
        // The height and the background are read only after settling, because the picture is
        // answered separately from the dialog.
        settle();
        EXPECT_DOUBLE_EQ(canvas_height(), r.expected_height) << r.width << "x" << r.length << " " << (r.picture ? r.picture : "");
        EXPECT_EQ(page->site_plan_background_image() != nullptr, r.shows_background) << (r.picture ? r.picture : "");
    }
}

TEST_F(site_plan_fixture, the_same_picture_again_replaces_the_background_and_removing_it_returns_it_to_the_pool)
{
    // Confirms the properties dialog once with the given picture and width ticks, then settles so
    // the background can be read. Passing nullopt takes the picture away.
    const auto confirm_with = [&](std::optional<std::filesystem::path> picture, double width_ticks) {
        bench.logic_dialogs.script<site_plan_setup_dialog>([=](site_plan_setup_dialog& d) {
            d.image_file = picture;
            d.set_text("width_ticks_textbox", std::to_string(static_cast<int>(width_ticks)));
            return logic_dialog_result::primary;
        });
        page->site_plan_properties_pressed();
        settle();
    };
    confirm_with("/plans/field.png", 10);
    // Holding on to the item keeps it alive, so a later background can't reuse its address and the
    // comparisons below are about identity.
    const auto first = page->site_plan_background_image();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width_get(), page->site_plan_placement_surface().width_get()) << "sized to the site";
    confirm_with("/plans/field.png", 10);
    const auto second = page->site_plan_background_image();
    ASSERT_NE(second, nullptr);
    const auto& listed = page->site_plan_placement_items();
    // The page may keep the same item or make a new one. A kept item must be listed once, and a
    // replaced one must no longer be listed.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), first), second == first ? 1 : 0);
    // Counts the pictures by type as well, so a leftover duplicate shows up whichever item is the
    // current background.
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const auto& item) { return std::dynamic_pointer_cast<PlacementSurface::image_placement_item>(item) != nullptr; }),
              1);

    // The ticks change in the same confirmation, so the removal is tested together with another
    // edit. With no picture the aspect ratio is expected to read -1.0.
    confirm_with(std::nullopt, 25);
    EXPECT_EQ(page->site_plan_background_image(), nullptr);
    EXPECT_EQ(page->site_plan_image_aspect_ratio(), -1.0);
    // The surface keeps its own collection of items apart from the page's list, so the removed
    // picture has to be looked for there too.
    const auto& pooled = page->site_plan_placement_surface().all_placement_items();
    EXPECT_EQ(std::find(pooled.begin(), pooled.end(), second), pooled.end()) << "a removed picture leaves the surface's items";
}

// The first half confirms new sizes with the grid in place: the grid takes the site's width, and
// the length ticks become its height ticks. The second half removes the grid and confirms ticks
// again, which must not bring one back.
TEST_F(site_plan_fixture, the_site_grid_takes_the_confirmed_size_and_ticks_and_a_plan_without_one_gets_none)
{
    bench.logic_dialogs.script<site_plan_setup_dialog>([](site_plan_setup_dialog& d) {
        d.set_text("width_textbox", "300");
        d.set_text("length_textbox", "100");
        d.set_text("width_ticks_textbox", "25");
        d.set_text("length_ticks_textbox", "5");
        return logic_dialog_result::primary;
    });
    page->site_plan_properties_pressed();
    const auto& items = page->site_plan_placement_items();
    const auto grid_at = std::find_if(items.begin(), items.end(), [](const auto& item) {
        return std::dynamic_pointer_cast<PlacementSurface::graticule_placement_item>(item) != nullptr;
    });
    ASSERT_NE(grid_at, items.end()) << "a new page has its grid";
    // A shared pointer of its own is taken because the removal below changes the list, after which
    // the iterator can't be relied on.
    const auto grid = std::dynamic_pointer_cast<PlacementSurface::graticule_placement_item>(*grid_at);
    EXPECT_EQ(grid->width_get(), 300.0);
    EXPECT_EQ(grid->width_tick_get(), 25.0);
    EXPECT_EQ(grid->height_tick_get(), 5.0);
    EXPECT_EQ(page->site_plan_placement_surface().width_get(), 300.0);
    EXPECT_TRUE(page->changes_made());

    page->site_plan_remove_item(grid);
    const std::size_t without_grid = page->site_plan_placement_items().size();
    bench.logic_dialogs.script<site_plan_setup_dialog>([](site_plan_setup_dialog& d) {
        EXPECT_EQ(d.width_ticks, 0.0) << "no grid, no ticks";
        d.set_text("width_ticks_textbox", "10");
        d.set_text("length_ticks_textbox", "10");
        return logic_dialog_result::primary;
    });
    page->site_plan_properties_pressed();
    // No dialog left open means the second one was answered. Without this check the unchanged item
    // count could simply come from a dialog still waiting.
    EXPECT_EQ(bench.logic_dialogs.open_count(), 0U);
    EXPECT_EQ(page->site_plan_placement_items().size(), without_grid);
}

// A width of 10 is typed before closing, so the surface still being 500 wide shows that the edit
// was discarded.
TEST_F(site_plan_fixture, a_cancelled_properties_dialog_changes_nothing)
{
    bench.logic_dialogs.script<site_plan_setup_dialog>([](site_plan_setup_dialog& d) {
        d.set_text("width_textbox", "10");
        return logic_dialog_result::close;
    });
    page->site_plan_properties_pressed();
    EXPECT_EQ(page->site_plan_placement_surface().width_get(), 500.0);
    EXPECT_FALSE(page->changes_made());
}

TEST_F(site_plan_fixture, a_dialog_answered_after_the_page_was_destroyed_changes_nothing)
{
    page->site_plan_add_rectangle_pressed();  // no scripted answer: the dialog stays open
    // Two dialogs are left open at once, one that would add an item and one that would change the
    // site, so both kinds of late answer are covered.
    page->site_plan_properties_pressed();
    ASSERT_EQ(bench.logic_dialogs.open_count(), 2U);
    page->destroy();
    // Counted after destroy(), so anything that destroy() itself does to the list doesn't affect
    // the comparison. The page object can still be read at this point.
    const std::size_t before = page->site_plan_placement_items().size();
    // One press for each open dialog.
    bench.logic_dialogs.press_open(logic_dialog_result::primary);
    bench.logic_dialogs.press_open(logic_dialog_result::primary);
    // Lets work queued by the late answers run before the checks, so a delayed change would be
    // noticed as well.
    settle();
    EXPECT_EQ(page->site_plan_placement_items().size(), before);
    EXPECT_FALSE(page->changes_made());
}

}  // namespace
}  // namespace Skorvan
