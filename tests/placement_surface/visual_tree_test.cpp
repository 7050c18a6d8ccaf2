// The retained visual tree: paint order, clips and opacity, hit tests and repaint requests.

#include "placement_surface/surface_canvas.h"
#include "placement_surface/visual_shapes.h"
#include "support/recording_placement_painter.h"

#include <gtest/gtest.h>

#include <memory>

namespace Skorvan::PlacementSurface {
namespace {

using Skorvan::testing::painted_kind;
using Skorvan::testing::recording_placement_painter;

// An opaque colour told apart by its number.
constexpr argb opaque(std::uint32_t n) { return 0xFF000000U | n; }

// The shape has no parent yet; it paints only once a test adds it to a canvas.
std::shared_ptr<rectangle_shape> filled(argb fill, rect at, double z = 0.0)
{
    auto shape = std::make_shared<rectangle_shape>();
    shape->set_fill(fill);
    shape->set_position(at.left, at.top);
    shape->set_size(at.width, at.height);
    shape->set_z_index(z);
    return shape;
}

std::shared_ptr<visual_canvas> canvas_at(rect at, double z = 0.0)
{
    auto canvas = std::make_shared<visual_canvas>();
    canvas->set_position(at.left, at.top);
    canvas->set_size(at.width, at.height);
    canvas->set_z_index(z);
    return canvas;
}

class visual_tree : public ::testing::Test {
public:
    // The size is needed before any paint, since a canvas without one paints nothing.
    visual_tree() { root.set_declared_size(200, 100); }

    // Each call paints into a fresh recorder, so results never mix between calls. Painting also
    // lets the next change ask for a repaint again, which the repaint test relies on. The layer
    // check catches a clip or opacity layer left open.
    recording_placement_painter paint() const
    {
        recording_placement_painter painter;
        paint_surface_canvas(root, painter);
        EXPECT_EQ(painter.open_layers(), 0);
        return painter;
    }
    // Paints the tree anew and lists rectangle colours in paint order, bottom first. A canvas
    // background is recorded as a rectangle too, so it shows up here.
    std::vector<argb> fills() const
    {
        std::vector<argb> result;
        for (const auto& shape : paint().of_kind(painted_kind::rectangle)) {
            result.push_back(shape.rectangle.fill);
        }
        return result;
    }

    surface_canvas root;
};

// The z values 5, 1, 5, 3 give the order 2, 4, 1, 3: colours 1 and 3 tie at 5 and keep the order
// in which they were added.
TEST_F(visual_tree, children_paint_by_z_and_equal_values_in_child_order)
{
    root.add_child(filled(opaque(1), {0, 0, 10, 10}, 5));
    root.add_child(filled(opaque(2), {0, 0, 10, 10}, 1));
    root.add_child(filled(opaque(3), {0, 0, 10, 10}, 5));
    root.add_child(filled(opaque(4), {0, 0, 10, 10}, 3));
    EXPECT_EQ(fills(), (std::vector<argb>{opaque(2), opaque(4), opaque(1), opaque(3)}));

    // children() stays in the order of adding whatever the z values, so index 1 is still colour 2
    // and index 2 is colour 3.
    root.children()[1]->set_z_index(9);
    EXPECT_EQ(fills(), (std::vector<argb>{opaque(4), opaque(1), opaque(3), opaque(2)})) << "restacking reorders";
    root.children()[2]->set_visibility(visibility::collapsed);
    EXPECT_EQ(fills(), (std::vector<argb>{opaque(4), opaque(1), opaque(2)}));
}

// The inner shape lands at 50 + 5 and 20 + 5, and its opacity is 0.5 * 0.5 = 0.25, which a double
// holds exactly, so plain equality works.
TEST_F(visual_tree, positions_add_up_and_clips_and_opacities_nest)
{
    auto item = canvas_at({50, 20, 30, 30});
    // The clip is in the item's own coordinates: {0, 0, 10, 30} becomes {50, 20, 10, 30} on the
    // root. It leaves the recorded bounds of the shape at their full width of 40.
    item->set_clip(rect{0, 0, 10, 30});
    auto inner = filled(0xFF00FF00U, {5, 5, 40, 10});
    inner->set_opacity(0.5);
    item->add_child(inner);
    item->set_opacity(0.5);
    root.add_child(item);

    const auto painter = paint();
    ASSERT_EQ(painter.shapes.size(), 1U);
    const auto& shape = painter.shapes[0];
    EXPECT_EQ(shape.bounds, (rect{55, 25, 40, 10}));
    EXPECT_EQ(shape.clip, (rect{50, 20, 10, 30})) << "the item's clip inside the canvas edge";
    EXPECT_EQ(shape.opacity, 0.25);
}

// The shape would reach to 230 x 130, past the 200 x 100 root, so the recorded clip has to be the
// root's own area.
TEST_F(visual_tree, the_canvas_edge_clips_and_a_canvas_without_a_size_paints_nothing)
{
    root.add_child(filled(opaque(1), {190, 90, 40, 40}));
    auto painter = paint();
    ASSERT_EQ(painter.shapes.size(), 1U);
    EXPECT_EQ(painter.shapes[0].clip, (rect{0, 0, 200, 100}));

    surface_canvas unsized;
    unsized.add_child(filled(opaque(1), {0, 0, 10, 10}));
    recording_placement_painter nothing;
    paint_surface_canvas(unsized, nothing);
    EXPECT_TRUE(nothing.shapes.empty());
}

TEST_F(visual_tree, invisible_shapes_cost_no_paint_call_and_collapsed_canvases_hide_their_children)
{
    // If the transparent shape were painted, its colour would appear as an extra entry in the list
    // below.
    root.add_child(filled(named_colours::transparent, {0, 0, 10, 10}));
    auto hidden = canvas_at({0, 0, 10, 10});
    hidden->add_child(filled(opaque(1), {0, 0, 5, 5}));
    hidden->set_visibility(visibility::collapsed);
    root.add_child(hidden);
    auto shown = canvas_at({0, 0, 10, 10});
    shown->set_background(opaque(7));
    shown->add_child(filled(opaque(8), {0, 0, 5, 5}));
    root.add_child(shown);
    EXPECT_EQ(fills(), (std::vector<argb>{opaque(7), opaque(8)})) << "the background below the children";
}

TEST_F(visual_tree, the_hit_test_finds_the_topmost_shown_child_canvas_and_never_a_shape)
{
    auto low = canvas_at({0, 0, 50, 50}, 1);
    auto high = canvas_at({25, 25, 50, 50}, 2);
    auto later_equal = canvas_at({0, 0, 10, 10}, 1);
    root.add_child(low);
    root.add_child(high);
    root.add_child(later_equal);
    // Covers the whole root at the highest z, so every hit below also proves that shapes are
    // passed over.
    root.add_child(filled(opaque(1), {0, 0, 200, 100}, 99));  // a band above everything

    // The point lies in both low and high, and the higher z wins.
    EXPECT_EQ(root.hit_test({30, 30}), high.get());
    EXPECT_EQ(root.hit_test({10, 30}), low.get());
    // low and later_equal both contain this point at z 1; the one added later paints on top and is
    // hit.
    EXPECT_EQ(root.hit_test({5, 5}), later_equal.get());
    // low spans 0 to 50 with 50 itself excluded, and high begins only at y = 25, so nothing is
    // left to hit.
    EXPECT_EQ(root.hit_test({50, 10}), nullptr) << "the right edge is outside";
    EXPECT_EQ(root.hit_test({150, 90}), nullptr);
    high->set_visibility(visibility::collapsed);
    EXPECT_EQ(root.hit_test({30, 30}), low.get());
}

TEST_F(visual_tree, a_change_asks_once_for_a_repaint_until_the_canvas_is_painted)
{
    int requests = 0;
    // Set before the tree is filled, so the two additions and the colour change that follow are
    // all covered by the single request.
    root.set_repaint_handler([&] { ++requests; });
    auto item = canvas_at({0, 0, 10, 10});
    root.add_child(item);
    auto shape = filled(opaque(1), {0, 0, 5, 5});
    item->add_child(shape);
    shape->set_fill(opaque(2));
    EXPECT_EQ(requests, 1);
    paint();
    shape->set_fill(opaque(2));
    EXPECT_EQ(requests, 1) << "no change, no request";
    shape->set_position(1, 1);
    EXPECT_EQ(requests, 2);

    root.remove_child(*item);
    EXPECT_EQ(item->parent(), nullptr);
    // The move above left a request outstanding, which would hide a further one. Painting first
    // clears it, so an unchanged count really shows that the removed shape is cut off.
    paint();
    shape->set_fill(opaque(3));
    EXPECT_EQ(requests, 2) << "a removed element no longer reaches the canvas";
}

TEST_F(visual_tree, an_element_has_one_parent_at_a_time)
{
    auto first = canvas_at({0, 0, 10, 10});
    auto second = canvas_at({0, 0, 10, 10});
    auto shape = filled(opaque(1), {0, 0, 5, 5});
    first->add_child(shape);
    // Adding to the second canvas is enough to move the shape; the test does not remove it from
    // the first.
    second->add_child(shape);
    EXPECT_TRUE(first->children().empty());
    EXPECT_EQ(shape->parent(), second.get());
}

// The points are relative to the position: (10 + 1, 20 + 2) to (10 + 3, 20 + 40) runs from (11,
// 22) to (13, 60), so the bounds are 2 wide and 38 high.
TEST_F(visual_tree, lines_run_between_their_points_from_their_own_position)
{
    auto line = std::make_shared<line_shape>();
    line->set_position(10, 20);
    line->set_points({1, 2}, {3, 40});
    line->set_stroke({named_colours::red, 2.0, {1.0, 6.0}});
    root.add_child(line);
    const auto lines = paint().of_kind(painted_kind::line);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].bounds, (rect{11, 22, 2, 38}));
    EXPECT_EQ(lines[0].stroke.dashes, (std::vector<double>{1.0, 6.0}));
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
