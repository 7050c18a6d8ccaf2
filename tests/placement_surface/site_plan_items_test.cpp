/*
 * Places site plan items in a scene given as a pixel size and a size in metres, activates them
 * with metre values and checks the shapes they produce in pixels. Most expected numbers are a
 * metre value times the pixels per metre, and set_visibility changes that scale by showing a
 * smaller part of the plan. Some tests read an item's own shape, others the painted result, where
 * the edge of the view cuts items off. Image items also wait for a scripted reader, so their state
 * changes only after answer_all.
 */
#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/trajectory_zone_placement_item.h"
#include "site_plan_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::site_plan_scene;
using Skorvan::testing::painted_kind;
using DataModels::colour;

// Components run red, green, blue, alpha, while the drawn values are packed with alpha first: this
// red is expected as 0xFFFF0000.
const colour red{255, 0, 0, 255};
const colour blue{0, 0, 255, 255};

// The box is the span of the two end points widened by the thickness on every side: left is 0 -
// 0.5 = -0.5 and width is 10 + 2 * 0.5 = 11. The drawn points are relative to that box, so the end
// at 10 m lies (10 + 0.5) * 10 = 105 pixels in, and the one at 0 lies 5 pixels in.
TEST(site_plan_line, box_end_points_and_pixels_follow_the_end_points_and_the_thickness)
{
    site_plan_scene scene(1000, 1000, 100, 100);  // 0.1 m per pixel
    auto line = scene.add<line_placement_item>();
    line->activate(10, 10, 0, 0, "edge", 50, true, red, 0, 0.5);

    EXPECT_DOUBLE_EQ(line->left_get(), -0.5);
    EXPECT_DOUBLE_EQ(line->top_get(), -0.5);
    EXPECT_DOUBLE_EQ(line->width_get(), 11);
    EXPECT_DOUBLE_EQ(line->height_get(), 11);
    EXPECT_DOUBLE_EQ(line->line().stroke().thickness, 5);
    EXPECT_EQ(line->line().from(), (point{105, 105}));
    EXPECT_EQ(line->line().to(), (point{5, 5}));
    EXPECT_DOUBLE_EQ(line->line().left(), -5);
    EXPECT_DOUBLE_EQ(line->line().top(), -5);
    EXPECT_EQ(line->line().stroke().colour, 0xFFFF0000U);

    // Moving the box carries both end points by the same offset. With 2 and 3 added, (10, 10)
    // becomes (12, 13) and (0, 0) becomes (2, 3), so the direction of the line is kept.
    line->set_position(line->left_get() + 2, line->top_get() + 3);
    EXPECT_DOUBLE_EQ(line->get_x1(), 12);
    EXPECT_DOUBLE_EQ(line->get_y1(), 13);
    EXPECT_DOUBLE_EQ(line->get_x2(), 2);
    EXPECT_DOUBLE_EQ(line->get_y2(), 3);
}

TEST(site_plan_line, a_style_outside_the_table_draws_solid_and_is_kept)
{
    site_plan_scene scene(100, 100, 100, 100);
    auto line = scene.add<line_placement_item>();
    line->activate(10, 10, 20, 20, "", 50, true, red, 17, 1);
    // A dash of 1 with a gap of 0 leaves no break, which is how an unknown style is drawn solid.
    // The stored id stays 17, so drawing does not overwrite it.
    EXPECT_EQ(line->line().stroke().dashes, (std::vector<double>{1, 0}));
    EXPECT_EQ(line->get_stroke_style_id(), 17);
    line->activate(10, 10, 20, 20, "", 50, true, red, 4, 1);
    EXPECT_EQ(line->line().stroke().dashes, (std::vector<double>{0.25, 1}));
}

// Returns the x of each visible vertical line, or the y of each visible horizontal one when
// vertical is false. Hidden lines are skipped because the cache keeps lines that are not in use.
// Nothing is sorted, so callers also check the order in which the lines were laid out.
std::vector<double> visible_columns(const graticule_placement_item& grid, bool vertical)
{
    std::vector<double> at;
    for (const auto& line : grid.line_cache()) {
        if (!line->is_visible()) {
            continue;
        }
        if (vertical && line->from().x == line->to().x) {
            at.push_back(line->from().x);
        } else if (!vertical && line->from().y == line->to().y) {
            at.push_back(line->from().y);
        }
    }
    return at;
}

// At 2 pixels per metre a tick of 10 m puts a line every 20 pixels, from 20 to 180, with none on
// the edges at 0 and 200. A tick of 25 m gives 50, 100 and 150. A zero tick yields no lines in its
// direction and leaves the other direction alone.
TEST(site_plan_graticule, a_line_every_tick_none_on_the_first_column_none_for_a_zero_tick)
{
    struct row {
        double width_tick;
        double height_tick;
        std::vector<double> columns;
        std::vector<double> rows;
    };
    const std::vector<row> rows{
        {10, 10, {20, 40, 60, 80, 100, 120, 140, 160, 180}, {20, 40, 60, 80, 100, 120, 140, 160, 180}},
        {0, 25, {}, {50, 100, 150}},
        {50, 0, {100}, {}},
    };
    for (const auto& r : rows) {
        site_plan_scene scene(200, 200, 100, 100);  // 100 m on 200 px
        auto grid = scene.add<graticule_placement_item>();
        grid->activate(0, 0, 100, 100, "", placement_item_z_order::graticule, false, r.width_tick, r.height_tick);
        EXPECT_EQ(visible_columns(*grid, true), r.columns) << r.width_tick;
        EXPECT_EQ(visible_columns(*grid, false), r.rows) << r.height_tick;
        // This loop covers the whole cache, hidden lines included, so a line taken back into use
        // already has the right look.
        for (const auto& line : grid->line_cache()) {
            EXPECT_DOUBLE_EQ(line->stroke().thickness, 1);
            EXPECT_DOUBLE_EQ(line->opacity(), 0.25);
            EXPECT_EQ(line->stroke().colour, 0xFF98FB98U);
        }
    }
}

TEST(site_plan_graticule, zooming_in_reuses_lines_and_keeps_them_one_pixel_wide)
{
    site_plan_scene scene(200, 200, 100, 100);
    auto grid = scene.add<graticule_placement_item>();
    grid->activate(0, 0, 100, 100, "", placement_item_z_order::graticule, false, 10, 10);
    const auto made = grid->line_cache().size();
    // Showing 50 m instead of 100 m doubles the scale to 4 pixels per metre, so the 10 m lines
    // move to 40, 80, 120 and 160. Each direction now needs four lines instead of nine; the cache
    // must keep its size, with the surplus hidden.
    scene.surface.set_visibility(0, 0, 50, 50);
    EXPECT_EQ(grid->line_cache().size(), made);
    EXPECT_EQ(visible_columns(*grid, true), (std::vector<double>{40, 80, 120, 160}));
}

// Border and radius are stored in metres. With 100 m on 200 pixels, a border of 1 and a radius of
// 2 become 2 and 4 pixels; with 50 m they become 4 and 8.
TEST(site_plan_rectangle, border_and_radii_scale_with_the_view)
{
    struct row {
        double metres_wide;  // on 200 x 200 pixels
        double border;
        double radius;
    };
    for (const auto& r : std::vector<row>{{100, 2, 4}, {50, 4, 8}}) {
        site_plan_scene scene(200, 200, r.metres_wide, r.metres_wide);
        auto box = scene.add<rectangle_placement_item>();
        box->activate(10, 10, 20, 10, "box", 50, true, 1, 2, 2, 2, 2, red, blue);
        const auto& look = box->rectangle().look();
        EXPECT_EQ(look.border_thickness, thickness::uniform(r.border));
        EXPECT_EQ(look.radii, corner_radii::uniform(r.radius));
        EXPECT_EQ(look.border, 0xFFFF0000U);
        EXPECT_EQ(look.fill, 0xFF0000FFU);
    }
}

// The box runs from -10 m to 10 m, or -20 to 20 pixels, and the view begins at 0. What is painted
// is a rectangle of its own from 0 to 20 with the full 2 pixel border, not a larger one with its
// left side cut away.
TEST(site_plan_rectangle, half_outside_the_view_it_is_a_smaller_complete_rectangle)
{
    site_plan_scene scene(200, 200, 100, 100);
    auto box = scene.add<rectangle_placement_item>();
    box->activate(-10, 10, 20, 10, "box", 50, true, 1, 0, 0, 0, 0, red, blue);
    const auto painted = scene.paint().of_kind(painted_kind::rectangle);
    // The body is found by its blue fill, because the scene may paint other rectangles as well.
    // The assertion after it guards the iterator before it is used.
    const auto body = std::find_if(painted.begin(), painted.end(), [](const auto& s) { return s.rectangle.fill == 0xFF0000FFU; });
    ASSERT_NE(body, painted.end());
    EXPECT_EQ(body->bounds, (rect{0, 20, 20, 20}));
    EXPECT_EQ(body->rectangle.border_thickness, thickness::uniform(2));
}

// Only the drawn look is raised to zero. The getters still return -1 and -2, so the stored values
// are not changed by being shown.
TEST(site_plan_rectangle, negative_stored_values_draw_as_zero_and_are_kept)
{
    site_plan_scene scene(200, 200, 100, 100);
    auto box = scene.add<rectangle_placement_item>();
    box->activate(10, 10, 20, 10, "box", 50, true, -1, -2, 1, 1, 1, red, blue);
    EXPECT_EQ(box->rectangle().look().border_thickness, thickness::uniform(0));
    EXPECT_DOUBLE_EQ(box->rectangle().look().radii.top_left, 0);
    EXPECT_DOUBLE_EQ(box->get_border_thickness(), -1);
    EXPECT_DOUBLE_EQ(box->get_top_left_radius(), -2);
}

// At 2 pixels per metre, 10.3 m gives 20.6 and 5.3 m gives 10.6; the fractions are dropped,
// leaving 20 by 10. Rounding to the nearest pixel would give 21 by 11.
TEST(site_plan_ellipse, its_size_is_truncated_to_whole_pixels_and_its_border_scales)
{
    site_plan_scene scene(200, 200, 100, 100);
    auto ellipse = scene.add<ellipse_placement_item>();
    ellipse->activate(10, 10, 10.3, 5.3, "", 50, true, 1, red, blue);
    EXPECT_DOUBLE_EQ(ellipse->ellipse().width(), 20);
    EXPECT_DOUBLE_EQ(ellipse->ellipse().height(), 10);
    EXPECT_DOUBLE_EQ(ellipse->ellipse().look().stroke_thickness, 2);
    const auto painted = scene.paint().of_kind(painted_kind::ellipse);
    ASSERT_EQ(painted.size(), 1U);
    EXPECT_EQ(painted[0].bounds, (rect{20, 20, 20, 10}));
}

TEST(site_plan_text, font_size_follows_the_scale_and_cut_text_keeps_its_letters_in_place)
{
    site_plan_scene scene(200, 200, 100, 100);
    auto text = scene.add<text_placement_item>();
    // The function at the end turns the entered text into the shown one. Here it adds "!", which
    // lets the test tell the two apart: the block shows the result, while get_text returns what
    // was entered.
    text->activate(-5, 10, 20, 5, "", 50, true, "Arial", 2, red, 700, 2, 1, 1, 3, "Gate <<name>>",
                   [](const std::string& entered) { return entered + "!"; });
    const auto& block = text->shown_text_block();
    EXPECT_DOUBLE_EQ(block.look().font_size, 4);
    EXPECT_DOUBLE_EQ(block.look().line_height, 4);
    EXPECT_EQ(block.look().font_weight, 700);
    EXPECT_EQ(block.look().foreground, 0xFFFF0000U);
    EXPECT_EQ(block.text(), "Gate <<name>>!");
    EXPECT_EQ(text->get_text(), "Gate <<name>>");
    const auto painted = scene.paint().of_kind(painted_kind::text);
    ASSERT_EQ(painted.size(), 1U);
    // The text box starts at -5 m, which is -10 pixels, and is 40 pixels wide. Unlike the
    // rectangle it keeps its full bounds and gets a clip from 0 to 30 instead, since a narrower
    // box could wrap or shift the letters.
    EXPECT_EQ(painted[0].bounds, (rect{-10, 20, 40, 10}));  // where the whole text would be
    ASSERT_TRUE(painted[0].clip.has_value());
    EXPECT_EQ(*painted[0].clip, (rect{0, 20, 30, 10}));

    // Now 50 m fill 200 pixels, so the font size of 2 becomes 2 * 4 = 8. The block reference taken
    // earlier is read again, so the item must update the same block and not replace it.
    scene.surface.set_visibility(0, 0, 50, 50);
    EXPECT_DOUBLE_EQ(block.look().font_size, 8);
}

// The zone value selects both the outline colour and the words in front of the position name,
// while the fill, red at alpha 0x20, is the same for the three tested.
TEST(site_plan_trajectory_zone, outline_and_tooltip_by_zone_one_pixel_at_every_zoom)
{
    struct row {
        int zone;
        argb stroke;
        const char* tooltip;
    };
    for (const auto& r : std::vector<row>{{0, 0xFFFFFFFFU, "Muzzle break: P1"},
                                          {1, 0xFFFFA500U, "Blind: P1"},
                                          {7, 0xFFFFFF00U, "Near blind: P1"}}) {
        site_plan_scene scene(200, 200, 100, 100);
        auto zone = scene.add<trajectory_zone_placement_item>();
        zone->activate(10, 10, 20, 20, 100, false, static_cast<trajectory_zone_types>(r.zone), "P1");
        EXPECT_EQ(zone->ellipse().look().stroke, r.stroke);
        EXPECT_EQ(zone->ellipse().look().fill, 0x20FF0000U);
        EXPECT_EQ(zone->tooltip_text_get(), r.tooltip);
        // Showing 25 m makes the scale four times larger. The outline must stay 1 pixel, unlike
        // the borders of rectangles and ellipses, which grow with the scale.
        scene.surface.set_visibility(0, 0, 25, 25);
        EXPECT_DOUBLE_EQ(zone->ellipse().look().stroke_thickness, 1);
    }
}

// The marker shares the position object with the test, so a rename reaches it without a new
// activation. This lasts until the marker is deactivated.
TEST(site_plan_position, the_marker_follows_renames_until_deactivated_and_hides_its_name_row)
{
    site_plan_scene scene(200, 200, 100, 100);
    auto pos = std::make_shared<DataModels::position>();
    pos->set_position_name("P1");
    auto marker = scene.add<position_placement_item>();
    marker->activate(10, 10, 4, 6, true, pos, red, true);
    EXPECT_DOUBLE_EQ(marker->ppe().row0(), 0.5);
    EXPECT_EQ(marker->ppe().position_name().text(), "P1");
    EXPECT_EQ(marker->ppe().position_name().look().foreground, 0xFFFF0000U);
    EXPECT_EQ(marker->ppe().position_icon().look().foreground, 0xFFFF0000U);
    EXPECT_DOUBLE_EQ(marker->z_order_get(), placement_item_z_order::position_marker);
    // The pin is the middle of the bottom edge: 10 + 4 / 2 = 12 across and 10 + 6 = 16 down.
    EXPECT_DOUBLE_EQ(marker->position_pin_left_get(), 12);
    EXPECT_DOUBLE_EQ(marker->position_pin_top_get(), 16);
    EXPECT_DOUBLE_EQ(marker->ppe().position_name().height(), 4);  // a third of 12 pixels

    pos->set_position_name("P2");
    EXPECT_EQ(marker->tooltip_text_get(), "P2");
    EXPECT_EQ(marker->ppe().position_name().text(), "P2");

    // Activating again on the same position with the name turned off shrinks the name row to zero
    // height. The text itself is not cleared.
    marker->activate(10, 10, 4, 6, true, pos, red, false);
    EXPECT_DOUBLE_EQ(marker->ppe().row0(), 0.0);
    EXPECT_DOUBLE_EQ(marker->ppe().position_name().height(), 0.0);
    EXPECT_EQ(marker->ppe().position_name().text(), "P2");  // left as it was

    marker->deactivate();
    // After deactivation the marker must no longer react to the position, so tooltip and name both
    // stay at "P2".
    pos->set_position_name("P3");
    EXPECT_EQ(marker->tooltip_text_get(), "P2");
    EXPECT_EQ(marker->ppe().position_name().text(), "P2");
}

// Activation only starts the read, and the item stays inactive until the answer comes. The
// callback gets 0 on success and -1 on failure. A failed item stays inactive but keeps the box it
// was asked to have, here with a width of 7.
TEST(site_plan_image, becomes_active_once_read_and_keeps_its_box_when_reading_fails)
{
    site_plan_scene scene(200, 200, 100, 100);
    scene.pictures.add("/plans/site.png", 1600, 800);
    auto picture = scene.add<image_placement_item>();
    std::vector<int> reports;
    picture->activate(10, 10, 20, 10, "map", 50, true, std::filesystem::path("/plans/site.png"), scene.pictures,
                      [&](int r) { reports.push_back(r); });
    EXPECT_EQ(picture->get_state(), placement_item_state_inactive);
    scene.pictures.answer_all();
    EXPECT_EQ(picture->get_state(), placement_item_state_normal);
    EXPECT_DOUBLE_EQ(picture->get_aspect_ratio(), 2.0);
    EXPECT_EQ(picture->image().source(), "/plans/site.png");

    auto broken = scene.add<image_placement_item>();
    broken->activate(5, 6, 7, 8, "gone", 50, true, std::filesystem::path("/plans/missing.png"), scene.pictures,
                     [&](int r) { reports.push_back(r); });
    scene.pictures.answer_all();
    EXPECT_EQ(broken->get_state(), placement_item_state_inactive);
    EXPECT_DOUBLE_EQ(broken->requested().width, 7);
    EXPECT_EQ(reports, (std::vector<int>{0, -1}));
}

TEST(site_plan_image, a_read_ending_after_the_item_moved_on_is_dropped)
{
    site_plan_scene scene(200, 200, 100, 100);
    scene.pictures.add("/a.png", 10, 10);
    scene.pictures.add("/b.png", 30, 10);
    auto picture = scene.add<image_placement_item>();
    // Both reads are still waiting when the answers come. The first picture would give a
    // proportion of 10 / 10 = 1, so the expected 30 / 10 = 3 shows that only the latest activation
    // counts.
    picture->activate(0, 0, 10, 10, "", 50, true, std::filesystem::path("/a.png"), scene.pictures);
    picture->activate(0, 0, 10, 10, "", 50, true, std::filesystem::path("/b.png"), scene.pictures);
    scene.pictures.answer_all();
    EXPECT_DOUBLE_EQ(picture->get_aspect_ratio(), 3.0);
    EXPECT_EQ(picture->image().source(), "/b.png");

    picture->deactivate();
    picture->activate(0, 0, 10, 10, "", 50, true, std::filesystem::path("/a.png"), scene.pictures);
    // Deactivating while the read is waiting must cancel its effect; otherwise the late answer
    // would bring the item back to life.
    picture->deactivate();
    scene.pictures.answer_all();
    EXPECT_EQ(picture->get_state(), placement_item_state_inactive);

    picture->activate(0, 0, 10, 10, "", 50, true, std::filesystem::path("/a.png"), scene.pictures);
    // The item goes back to the surface and the test drops its own pointer while a read is still
    // waiting, so the answer has to cope with an item that no longer exists.
    scene.surface.return_placement_item(picture);
    picture.reset();
    scene.pictures.answer_all();  // the item is gone; nothing to reach
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
