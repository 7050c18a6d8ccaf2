// The printed site plan: the copies of the on-screen items, the plan's proportions inside the
// page's room, the merged texts, the wait for pictures and the unload.

#include "model/position.h"
#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/site_plan_scene.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/trajectory_zone_placement_item.h"
#include "printing/captured_log.h"
#include "printing/print_body_site_plan.h"
#include "printing/recording_report_views.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace PlacementSurface;
using DataModels::colour;
using ::testing::HasSubstr;

// The two colours differ so that a border and a background swapped in copying would show up in the
// comparisons.
const colour red{255, 0, 0, 255};
const colour blue{0, 0, 255, 255};

// An on-screen plan of 100 x 50 m on a 1000 x 500 pixel canvas, and the printed copy made of it.
struct printed_plan {
    // The scene makes the item and the list keeps it, in the order of the calls. print() hands
    // this list to the body, so an item made through screen.add() alone would stand on the surface
    // without being listed for printing.
    template <class T>
    std::shared_ptr<T> add()
    {
        auto item = screen.add<T>();
        items.push_back(item);
        return item;
    }

    std::shared_ptr<image_placement_item> add_picture(double z, int pixel_width, int pixel_height)
    {
        // The number is the count of items added before this one, so two pictures of one plan get
        // different files: a picture added first is site0.png, one added after two other items is
        // site2.png.
        const std::filesystem::path file = "/plans/site" + std::to_string(items.size()) + ".png";
        // Both readers must know the file: one serves the on-screen picture, the other the printed
        // copy. Two separate readers let a test answer them at different times, or take the file
        // away from printing alone.
        screen.pictures.add(file, pixel_width, pixel_height);
        print_pictures.add(file, pixel_width, pixel_height);
        auto image = add<image_placement_item>();
        image->activate(0, 0, 100, 50, "site", z, true, file, screen.pictures);
        // The read is answered here so that the on-screen picture is settled before print() is
        // called and its pixel size can give the plan its proportions.
        screen.pictures.answer_all();
        return image;
    }

    // Changes to the screen belong before this call, which builds the copies. No room is known
    // yet: the tests give it afterwards through grid_resized() on the view. The returned reference
    // ends with the next print() or with the plan itself.
    print_body_site_plan& print(print_body_site_plan::merge_sources sources = {})
    {
        body = std::make_unique<print_body_site_plan>(log, screen.surface, items, std::move(sources), views,
                                                      print_pictures);
        return *body;
    }

    // The newest view belongs to the latest body. Before print() there is none, and back() on an
    // empty vector is undefined, so print first.
    testing::recording_site_plan_view& view() const { return *views.site_plan_views.back(); }

    // The body's copies of one kind, in list order.
    template <class T>
    std::vector<std::shared_ptr<T>> copies() const
    {
        // The cast also accepts types derived from T. A kind that was not copied gives an empty
        // list, on which the tests' at(0) throws instead of reading past the end.
        std::vector<std::shared_ptr<T>> found;
        for (const auto& item : body->surface().all_placement_items()) {
            if (auto typed = std::dynamic_pointer_cast<T>(item)) {
                found.push_back(typed);
            }
        }
        return found;
    }

    testing_support::site_plan_scene screen{1000, 500, 100, 50};
    placement_item::item_list items;
    testing::recording_report_view_factory views;
    Skorvan::testing::scripted_picture_reader print_pictures;
    debug_log log = testing::make_stderr_log();
    // Declared last so that it is destroyed first, while the surface, views, reader and log it was
    // built with still exist.
    std::unique_ptr<print_body_site_plan> body;
};

// The scale is the smaller of room width / 100 m and room height / 50 m, so the plan fits both
// ways undistorted. For 900 x 600 that is min(9, 12) = 9 pixels per metre: a canvas of 900 x 450
// and 1/9 m per pixel. For 1000 x 200 it is min(10, 4) = 4: 400 x 200 and 0.25 m per pixel.
TEST(print_body_site_plan, the_canvas_is_the_largest_room_in_the_plans_proportions)
{
    struct row {
        double room_width, room_height;
        double canvas_width, canvas_height;
        double units_per_pixel;
    };
    const row rows[] = {
        {900, 600, 900, 450, 1.0 / 9.0},  // a room relatively taller than the plan: its full width
        {600, 900, 600, 300, 1.0 / 6.0},  // likewise, standing upright
        {1000, 200, 400, 200, 0.25},      // a room relatively wider: its full height
        {300, 150, 300, 150, 1.0 / 3.0},  // exactly the plan's proportions
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.room_width) + " x " + std::to_string(r.room_height));
        printed_plan plan;
        auto& body = plan.print();
        plan.view().grid_resized(r.room_width, r.room_height);
        EXPECT_DOUBLE_EQ(plan.view().canvas_width, r.canvas_width);
        EXPECT_DOUBLE_EQ(plan.view().canvas_height, r.canvas_height);
        EXPECT_DOUBLE_EQ(body.canvas().width(), r.canvas_width);
        EXPECT_DOUBLE_EQ(body.canvas().height(), r.canvas_height);
        EXPECT_DOUBLE_EQ(body.surface().units_per_x_get(), r.units_per_pixel);
        EXPECT_DOUBLE_EQ(body.surface().units_per_y_get(), r.units_per_pixel);
    }
}

// A ratio of -1 means that no picture sets the proportions; the plan window's own 100:50 then
// applies, which gives 900 x 450 in this room. With 4:3 the height is the limit: 600 x 4/3 = 800
// wide.
TEST(print_body_site_plan, only_a_read_picture_in_the_background_layer_sets_the_proportions)
{
    struct row {
        const char* what;
        double z;
        bool read_on_screen;
        double ratio;
        double canvas_width, canvas_height;  // in a 900 x 600 room
    };
    const row rows[] = {
        {"a background of 4:3", placement_item_z_order::background, true, 4.0 / 3.0, 800, 600},
        {"a picture in another layer", placement_item_z_order::background + 1, true, -1.0, 900, 450},
        {"a background not read on screen", placement_item_z_order::background, false, -1.0, 900, 450},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        printed_plan plan;
        if (r.read_on_screen) {
            plan.add_picture(r.z, 1200, 900);
        } else {
            // Neither reader is told of this file, so the read fails when answered. add_picture()
            // would not do here, since it registers the file with both.
            plan.add<image_placement_item>()->activate(0, 0, 100, 50, "", r.z, true, "/plans/missing.png",
                                                       plan.screen.pictures);
            plan.screen.pictures.answer_all();
        }
        auto& body = plan.print();
        plan.view().grid_resized(900, 600);
        // The printing reader has not been told to answer yet, so the ratio has to come from the
        // picture as read on screen.
        EXPECT_DOUBLE_EQ(body.get_site_plan_image_aspect_ratio(), r.ratio);
        EXPECT_DOUBLE_EQ(plan.view().canvas_width, r.canvas_width);
        EXPECT_DOUBLE_EQ(plan.view().canvas_height, r.canvas_height);
    }
}

// 1200 / 900 is about 1.33 and 1600 / 400 is 4, so the value tells which picture was taken. Within
// one layer the later one in the list wins.
TEST(print_body_site_plan, the_last_background_picture_gives_the_proportions)
{
    printed_plan plan;
    plan.add_picture(placement_item_z_order::background, 1200, 900);
    plan.add_picture(placement_item_z_order::background, 1600, 400);
    EXPECT_DOUBLE_EQ(plan.print().get_site_plan_image_aspect_ratio(), 4.0);
}

TEST(print_body_site_plan, every_site_plan_kind_is_copied_with_its_values_and_timeline_items_are_skipped)
{
    printed_plan plan;
    plan.add<ellipse_placement_item>()->activate(5, 6, 7, 8, "e", 300, true, 0.5, red, blue);
    plan.add<graticule_placement_item>()->activate(0, 0, 100, 50, "g", 7, false, 10, 5);
    plan.add_picture(placement_item_z_order::background, 200, 100);
    plan.add<marker_placement_item>()->activate(10, 5, "marker", true, 0, 100);
    plan.add<line_placement_item>()->activate(10, 10, 20, 20, "l", 301, true, red, 3, 0.5);
    auto pos = std::make_shared<DataModels::position>();
    pos->set_position_name("P1");
    plan.add<position_placement_item>()->activate(40, 20, 3, 5, true, pos, blue, true);
    plan.add<rectangle_placement_item>()->activate(30, 10, 20, 10, "r", 302, true, 1, 2, 3, 4, 5, red, blue);
    plan.add<text_placement_item>()->activate(60, 30, 30, 5, "t", 303, true, "DejaVu Sans", 3, red, 700, 2, 1, 0, 3,
                                              "Launch [[TITLE]] at [[VENUE]]");
    plan.add<trajectory_zone_placement_item>()->activate(70, 5, 10, 10, 304, true, trajectory_zone_type_blind, "P1");

    // Only TITLE gets a value and the document has no page data, so VENUE is found nowhere. One
    // text thus shows both outcomes of a merge.
    auto values = std::make_shared<DataModels::merge_values>();
    (*values)["TITLE"] = std::make_shared<DataModels::text_merge_value>("Summer gala");
    plan.print({std::make_shared<DataModels::merge_document_data>(values, std::vector<std::shared_ptr<DataModels::merge_page_data>>{})});
    plan.print_pictures.answer_all();
    plan.view().grid_resized(900, 600);

    // Nine items were added, and one of them is left out.
    EXPECT_EQ(plan.body->surface().all_placement_items().size(), 8U) << "the marker is the timeline's";
    EXPECT_TRUE(plan.copies<marker_placement_item>().empty());

    const auto ellipse = plan.copies<ellipse_placement_item>().at(0);
    EXPECT_EQ(ellipse->left_get(), 5);
    EXPECT_EQ(ellipse->height_get(), 8);
    EXPECT_EQ(ellipse->z_order_get(), 300);
    EXPECT_EQ(ellipse->get_border_colour(), red);
    EXPECT_EQ(ellipse->get_background_colour(), blue);

    const auto graticule = plan.copies<graticule_placement_item>().at(0);
    // The graticule was entered with 7, yet its copy goes to the graticule's own layer; the
    // ellipse above keeps its 300.
    EXPECT_EQ(graticule->z_order_get(), placement_item_z_order::graticule) << "whatever the on-screen layer";
    EXPECT_EQ(graticule->width_tick_get(), 10);
    EXPECT_EQ(graticule->height_tick_get(), 5);

    const auto image = plan.copies<image_placement_item>().at(0);
    // Two items were added before the picture, hence the 2 in its name.
    EXPECT_EQ(image->get_image_file(), std::filesystem::path("/plans/site2.png"));
    EXPECT_EQ(image->z_order_get(), placement_item_z_order::background);
    EXPECT_EQ(image->get_state(), placement_item_state_normal);

    const auto line = plan.copies<line_placement_item>().at(0);
    EXPECT_EQ(line->get_x2(), 20);
    EXPECT_EQ(line->get_stroke_style_id(), 3);
    EXPECT_EQ(line->get_stroke_thickness(), 0.5);

    const auto marker = plan.copies<position_placement_item>().at(0);
    // This compares shared pointers: the copy refers to the same position object as the on-screen
    // item, not to a duplicate of it.
    EXPECT_EQ(marker->position_get(), pos);
    EXPECT_EQ(marker->get_marker_colour(), blue);
    EXPECT_TRUE(marker->get_show_position_name());

    const auto rectangle = plan.copies<rectangle_placement_item>().at(0);
    // The numbers 1 to 5 were given as thickness, top left, bottom left, top right and bottom
    // right. As all five differ, two corners mixed up in copying would fail here.
    EXPECT_EQ(rectangle->get_top_left_radius(), 2);
    EXPECT_EQ(rectangle->get_bottom_left_radius(), 3);
    EXPECT_EQ(rectangle->get_top_right_radius(), 4);
    EXPECT_EQ(rectangle->get_bottom_right_radius(), 5);
    EXPECT_EQ(rectangle->get_border_thickness(), 1);

    const auto text = plan.copies<text_placement_item>().at(0);
    EXPECT_EQ(text->get_text(), "Launch [[TITLE]] at [[VENUE]]") << "the entered text is kept";
    EXPECT_EQ(text->shown_text_block().text(), "Launch Summer gala at [[VENUE]]") << "a tag without a value stays";
    EXPECT_EQ(text->get_font_weight(), 700);
    EXPECT_EQ(text->get_text_wrapping(), 3);

    const auto zone = plan.copies<trajectory_zone_placement_item>().at(0);
    EXPECT_EQ(zone->get_zone(), trajectory_zone_type_blind);
    EXPECT_EQ(zone->get_cause(), "P1");

    for (const auto& copy : plan.body->surface().all_placement_items()) {
        EXPECT_FALSE(copy->interaction_allowed()) << "the printed plan never interacts";
        EXPECT_EQ(copy->user_visibility(), visibility::visible);
        EXPECT_EQ(copy->placement_visibility(), visibility::visible) << "drawn once the room is known";
    }
}

TEST(print_body_site_plan, a_line_dragged_on_screen_prints_where_it_was_dragged)
{
    printed_plan plan;
    auto line = plan.add<line_placement_item>();
    line->activate(10, 10, 20, 20, "", placement_item_z_order::dynamic, true, red, 0, 0.5);
    // The canvas has 10 pixels per metre, so the drag starts at (15, 15) m, on the line from (10,
    // 10) to (20, 20), and moves it by 50 / 10 = 5 m and 20 / 10 = 2 m. The ends become (15, 12)
    // and (25, 22).
    plan.screen.drag({150, 150}, {200, 170});  // 5 m across, 2 m down
    // Stops the test if the drag missed the line; the checks of the copy would then say nothing
    // about printing.
    ASSERT_DOUBLE_EQ(line->get_x1(), 15);

    plan.print();
    const auto copy = plan.copies<line_placement_item>().at(0);
    EXPECT_DOUBLE_EQ(copy->get_x1(), 15);
    EXPECT_DOUBLE_EQ(copy->get_y1(), 12);
    EXPECT_DOUBLE_EQ(copy->get_x2(), 25);
    EXPECT_DOUBLE_EQ(copy->get_y2(), 22);
}

// One picture lies in the background layer and one above it, so the wait is not for the background
// alone. The page is made without print(), so plan.body stays null and copies() can't be used
// here.
TEST(print_body_site_plan, the_page_waits_for_the_pictures_of_its_copies)
{
    printed_plan plan;
    plan.add_picture(placement_item_z_order::background, 400, 200);
    plan.add_picture(placement_item_z_order::background + 1, 400, 200);
    auto page = make_site_plan_page(plan.views, plan.log, plan.screen.surface, plan.items, {}, plan.print_pictures,
                                    "Summer gala");
    EXPECT_TRUE(page->content_pending());
    plan.print_pictures.answer_all();
    EXPECT_FALSE(page->content_pending());
    EXPECT_EQ(plan.views.report_views.back()->title, "Site plan");
}

TEST(print_body_site_plan, a_picture_that_cannot_be_read_ends_the_wait_too)
{
    printed_plan plan;
    plan.add_picture(placement_item_z_order::background, 400, 200);
    // The screen has read its picture already, so emptying this reader before print() makes just
    // the copy's read fail.
    plan.print_pictures = {};  // the file went away before printing
    auto& body = plan.print();
    plan.print_pictures.answer_all();
    EXPECT_FALSE(body.content_pending());
}

TEST(print_body_site_plan, an_unload_empties_the_printed_plan_and_leaves_the_screen_as_it_was)
{
    printed_plan plan;
    plan.add<rectangle_placement_item>()->activate(30, 10, 20, 10, "", 302, true, 1, 0, 0, 0, 0, red, blue);
    plan.add_picture(placement_item_z_order::background, 400, 200);
    auto& body = plan.print();
    plan.view().grid_resized(900, 600);

    // The printing reader has not answered, so the copy's picture is still outstanding when the
    // page is unloaded. The pending check below therefore tests the unload and not a finished
    // read.
    body.print_body_report_unloaded();

    EXPECT_TRUE(body.surface().all_placement_items().empty());
    EXPECT_FALSE(body.content_pending()) << "an unloaded page waits for nothing";
    EXPECT_FALSE(plan.view().grid_size_changed) << "the size subscription ends";
    ASSERT_EQ(plan.screen.surface.all_placement_items().size(), 2U);
    for (const auto& item : plan.items) {
        EXPECT_EQ(item->get_state(), placement_item_state_normal);
        EXPECT_EQ(item->user_visibility(), visibility::visible);
    }
    EXPECT_EQ(plan.items[0]->left_get(), 30);
}

TEST(print_body_site_plan, a_plan_window_without_width_or_length_prints_an_empty_plan_and_says_so)
{
    for (const auto& [width, length] : {std::pair{0.0, 50.0}, std::pair{100.0, 0.0}}) {
        printed_plan plan;
        plan.add<rectangle_placement_item>()->activate(30, 10, 20, 10, "", 302, true, 1, 0, 0, 0, 0, red, blue);
        // The window is changed after the item was added, so the surface still has something to
        // print and the empty result comes from the window alone. A zero side gives no usable
        // proportions or scale.
        plan.screen.surface.set_visibility(0, 0, width, length);
        testing::captured_log captured;
        auto& body = plan.print();
        plan.view().grid_resized(900, 600);
        // Read after both the print and the resize: giving the page a room must not add a second
        // line to the one expected.
        const auto lines = captured.lines();

        EXPECT_TRUE(body.surface().all_placement_items().empty());
        EXPECT_EQ(plan.view().canvas_width, 0);
        EXPECT_EQ(plan.view().canvas_height, 0);
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_THAT(lines[0], HasSubstr("stays empty"));
    }
}

TEST(print_body_site_plan, the_body_is_a_host_that_never_interacts)
{
    printed_plan plan;
    auto& body = plan.print();
    // The host functions take a surface they may change, while surface() hands out a const one;
    // the cast bridges the two for these calls.
    auto& surface = const_cast<placement_surface&>(body.surface());
    EXPECT_FALSE(body.zoom(surface, -1.0));
    EXPECT_TRUE(body.get_unselectable_types(surface).empty());
    EXPECT_TRUE(body.auto_position_ignore_types(surface).empty());
}

}  // namespace
}  // namespace Skorvan
