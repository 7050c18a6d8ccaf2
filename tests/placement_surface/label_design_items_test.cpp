// Design items made from live canvas items: the box and kind of every item, the own fields of
// rectangles, pictures and grids only, and never the tooltip.

#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/label_design_placement_item_from.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/text_placement_item.h"
#include "site_plan_scene.h"
#include "surface_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Skorvan::PlacementSurface {
namespace {

using DataModels::colour;
using DataModels::label_design_placement_item;
using testing_support::site_plan_scene;

// The two colours differ, so a conversion that swaps border and background fails the comparison.
const colour red{255, 0, 0, 255};
const colour blue{0, 0, 255, 128};

// The common part every kind takes: kind, box with the height as length, z order, interaction.
label_design_placement_item boxed(placement_item_type type, double left, double top, double width, double length,
                                  double z_order, bool interaction)
{
    // Fields not set here keep their defaults. Comparing a converted item with this result
    // therefore also shows that no field of another kind was filled in.
    label_design_placement_item d;
    d.type = type;
    d.left = left;
    d.top = top;
    d.width = width;
    d.length = length;
    d.z_order = z_order;
    d.interaction_allowed = interaction;
    return d;
}

class label_design_items_test : public ::testing::Test {
protected:
    // Registers a picture of 200 by 100 under this path, so that reading it can succeed. Paths
    // that are not added stand for pictures that cannot be read.
    label_design_items_test() { scene.pictures.add("/plans/logo.png", 200, 100); }

    site_plan_scene scene{200, 200, 100, 100};
};

TEST_F(label_design_items_test, each_kind_gives_its_box_and_only_its_own_fields)
{
    struct row {
        const char* what;
        // Each row holds a function and not a finished item, because an item has to be created
        // inside the scene that the loop makes for that row.
        std::function<std::shared_ptr<placement_item>(site_plan_scene&)> make;
        label_design_placement_item expected;
    };
    auto rectangle_fields = boxed(placement_item_type_rectangle, 1, 2, 30, 40, 2000, true);
    rectangle_fields.border_thickness = 0.5;
    // Four different radii show up any mix-up in order. The order used by activate is top left,
    // bottom left, top right, bottom right, which goes down each side and not around the corners.
    rectangle_fields.top_left_radius = 1;
    rectangle_fields.bottom_left_radius = 2;
    rectangle_fields.top_right_radius = 3;
    rectangle_fields.bottom_right_radius = 4;
    rectangle_fields.border_colour = red;
    rectangle_fields.background_colour = blue;
    // The box has the same two-to-one proportions as the picture, 20 by 10 against 200 by 100, so
    // fitting the picture to its box would not alter the expected size.
    auto picture_fields = boxed(placement_item_type_image, 5, 6, 20, 10, 2001, false);
    picture_fields.image_file = "/plans/logo.png";
    auto grid_fields = boxed(placement_item_type_graticule, 0, 0, 100, 80, placement_item_z_order::graticule, false);
    grid_fields.width_tick = 10;
    grid_fields.length_tick = 5;

    const row rows[] = {
        {"a rectangle with its border, corners and colours",
         [](site_plan_scene& s) {
             auto item = s.add<rectangle_placement_item>();
             item->activate(1, 2, 30, 40, "fence", 2000, true, 0.5, 1, 2, 3, 4, red, blue);
             return item;
         },
         rectangle_fields},
        {"a picture with its file",
         [](site_plan_scene& s) {
             auto item = s.add<image_placement_item>();
             item->activate(5, 6, 20, 10, "logo", 2001, false, std::filesystem::path("/plans/logo.png"), s.pictures);
             // Picture reads wait until the scene answers them. Answering here means the item is
             // converted after its picture has arrived; the waiting state has its own test below.
             s.pictures.answer_all();
             return item;
         },
         picture_fields},
        {"a grid with its ticks across and down",
         [](site_plan_scene& s) {
             auto item = s.add<graticule_placement_item>();
             item->activate(0, 0, 100, 80, "grid", placement_item_z_order::graticule, false, 10, 5);
             return item;
         },
         grid_fields},
        {"an ellipse keeps its border and colours to itself",
         [](site_plan_scene& s) {
             // The border of 0.25 and both colours are set on the live item, yet the expected
             // value is the bare box. Only rectangles carry those fields over.
             auto item = s.add<ellipse_placement_item>();
             item->activate(7, 8, 9, 10, "pond", 2002, true, 0.25, red, blue);
             return item;
         },
         boxed(placement_item_type_ellipse, 7, 8, 9, 10, 2002, true)},
        {"a text takes nothing of its font or text",
         [](site_plan_scene& s) {
             auto item = s.add<text_placement_item>();
             item->activate(1, 1, 20, 3, "title", 2003, true, "Arial", 2, red, 700, 0, 0, 1, 1, "Gate");
             return item;
         },
         boxed(placement_item_type_text, 1, 1, 20, 3, 2003, true)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new scene for each row keeps items and pending picture reads of one row from affecting
        // the next. The picture is added again because the fixture's constructor only fills the
        // fixture's own scene.
        site_plan_scene fresh{200, 200, 100, 100};
        fresh.pictures.add("/plans/logo.png", 200, 100);
        const auto item = r.make(fresh);
        const label_design_placement_item design = label_design_placement_item_from(*item);
        EXPECT_EQ(design, r.expected);
        // Checked separately from the equality above, so it holds even if the comparison of design
        // items were to ignore the tooltip.
        EXPECT_FALSE(design.tooltip_text.has_value());
    }
}

TEST_F(label_design_items_test, a_line_gives_the_box_it_was_placed_in)
{
    auto line = scene.add<line_placement_item>();
    line->activate(10, 10, 20, 30, "path", 2000, true, red, 3, 0.5);
    const auto design = label_design_placement_item_from(*line);
    // The expected box is read from the live line, so the test requires the conversion to copy
    // what the line reports and does not fix how activate works that box out.
    EXPECT_EQ(design, boxed(placement_item_type_line, line->left_get(), line->top_get(), line->width_get(),
                            line->height_get(), 2000, true));
    // Guards against a collapsed box: if the line reported a zero height, the comparison above
    // would still pass.
    EXPECT_GT(design.length, 20.0);
}

TEST_F(label_design_items_test, a_picture_being_read_or_unreadable_gives_the_box_it_was_given)
{
    // No answer has been given for this picture when it is converted, so the box and the path must
    // come from what activate received and not from the loaded image.
    auto waiting = scene.add<image_placement_item>();
    waiting->activate(3, 4, 5, 6, "logo", 2004, true, std::filesystem::path("/plans/logo.png"), scene.pictures);
    auto expected = boxed(placement_item_type_image, 3, 4, 5, 6, 2004, true);
    expected.image_file = "/plans/logo.png";
    EXPECT_EQ(label_design_placement_item_from(*waiting), expected);

    // This path was never added to the scene, so the read fails once answered. The item must still
    // keep its path and its box of 5 by 6, and the design then names the same file.
    auto lost = scene.add<image_placement_item>();
    lost->activate(3, 4, 5, 6, "lost", 2004, true, std::filesystem::path("/plans/gone.png"), scene.pictures);
    scene.pictures.answer_all();
    expected.image_file = "/plans/gone.png";
    EXPECT_EQ(label_design_placement_item_from(*lost), expected);

    auto without_file = scene.add<image_placement_item>();
    // With no file at all, the optional path becomes an empty image_file in the design. The box
    // and the picture kind are kept, so the three cases share one expected value that differs only
    // in the path.
    without_file->activate(3, 4, 5, 6, "none", 2004, true, std::nullopt, scene.pictures);
    scene.pictures.answer_all();
    expected.image_file.clear();
    EXPECT_EQ(label_design_placement_item_from(*without_file), expected);
}

TEST_F(label_design_items_test, an_item_of_no_kind_is_stored_as_unknown)
{
    // Uses a different scene that supplies a plain box item, one that belongs to none of the
    // drawable kinds.
    testing_support::surface_scene boxes;
    const auto box = boxes.add_box(1, 2, 3, 4, 2000);
    const auto design = label_design_placement_item_from(*box);
    // An unrecognised kind is no error: the type is stored as unknown and the box is still copied,
    // with the height of 4 as the length.
    EXPECT_EQ(design.type, placement_item_type_unknown);
    EXPECT_EQ(design.length, 4.0);
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
