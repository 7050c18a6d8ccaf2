// Item pools and the life of items: getting, giving back, flushing.

#include "surface_fixture.h"
#include "timeline_show.h"

#include "placement_surface/cue_placement_item.h"
#include "placement_surface/marker_placement_item.h"
#include "placement_surface/sequence_placement_item.h"

#include <gtest/gtest.h>

namespace Skorvan::PlacementSurface {
namespace {

using testing_support::nan;
using testing_support::surface_fixture;
using testing_support::timeline_show;

class surface_pools : public surface_fixture {};

TEST_F(surface_pools, the_first_cue_item_makes_a_batch_of_64_and_the_65th_the_next)
{
    // The pool starts empty, so this request creates 64 items and takes one of them, which leaves
    // 63 waiting.
    auto first = surface.get_placement_item<cue_placement_item>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(surface.all_placement_items().size(), 64U);
    EXPECT_EQ(surface.cue_pool_size(), 63U);
    EXPECT_EQ(canvas.children().size(), 65U) << "the band and 64 item canvases";
    EXPECT_EQ(first->get_state(), placement_item_state_inactive);
    EXPECT_FALSE(first->item_canvas()->is_visible());
    // The canvas links back to its item through the data context; the tests use the same link to
    // turn a hit on a canvas into an item.
    EXPECT_EQ(first->item_canvas()->data_context(), first);

    // Counting starts at 1 because the first item is already out. The 63 further requests drain
    // the pool to 0 without creating anything, so the next request is the one that needs a new
    // batch.
    for (int i = 1; i < 64; ++i) {
        surface.get_placement_item<cue_placement_item>();
    }
    EXPECT_EQ(surface.cue_pool_size(), 0U);
    surface.get_placement_item<cue_placement_item>();
    EXPECT_EQ(surface.all_placement_items().size(), 128U);
    EXPECT_EQ(surface.cue_pool_size(), 63U);
    surface.get_placement_item<sequence_placement_item>();
    EXPECT_EQ(surface.sequence_pool_size(), 63U) << "a pool of its own";
}

TEST_F(surface_pools, the_item_given_back_last_is_handed_out_first)
{
    auto a = surface.get_placement_item<cue_placement_item>();
    auto b = surface.get_placement_item<cue_placement_item>();
    surface.return_placement_item(a);
    surface.return_placement_item(b);
    // The pool works as a stack: a went in first and b second, so b comes out before a.
    EXPECT_EQ(surface.get_placement_item<cue_placement_item>(), b);
    EXPECT_EQ(surface.get_placement_item<cue_placement_item>(), a);
}

TEST_F(surface_pools, a_pooled_kind_stays_on_the_surface_and_another_kind_leaves_it)
{
    auto cue_item = surface.get_placement_item<cue_placement_item>();
    auto marker = surface.get_placement_item<marker_placement_item>();
    // The cue request put a whole batch of 64 on the surface, while the marker is made singly,
    // which gives 65.
    ASSERT_EQ(surface.all_placement_items().size(), 65U);
    surface.return_placement_item(cue_item);
    EXPECT_EQ(surface.all_placement_items().size(), 65U);
    EXPECT_EQ(cue_item->item_canvas()->parent(), &canvas);

    // A marker has no pool to go back to, so returning it removes it from the surface and cuts its
    // links to the surface and the canvas.
    surface.return_placement_item(marker);
    EXPECT_EQ(surface.all_placement_items().size(), 64U);
    EXPECT_EQ(marker->item_canvas()->parent(), nullptr);
    EXPECT_EQ(marker->owning_surface(), nullptr);
    EXPECT_EQ(marker->item_canvas()->data_context(), nullptr);
}

TEST_F(surface_pools, giving_back_an_active_item_deactivates_it_so_nothing_pooled_follows_a_cue)
{
    timeline_show show;
    auto seq = show.make_sequence(1, "", 10, 5, {12.0}, show.make_material("comet", 0, 2));
    auto c = seq->generated_cues()[0];
    auto item = surface.get_placement_item<cue_placement_item>();
    item->set_user_visibility(visibility::visible);
    item->activate(0, nan, c, &show.pause_points);
    ASSERT_EQ(item->get_state(), placement_item_state_normal);

    surface.return_placement_item(item);
    EXPECT_EQ(item->get_state(), placement_item_state_inactive);
    EXPECT_EQ(item->assoc_cue(), nullptr);
    const std::string tooltip = item->tooltip_text_get();
    // An active cue item shows the angle in its tooltip, so a changed text here would mean that
    // the item still listened to the cue.
    c->set_angle(45);
    EXPECT_EQ(item->tooltip_text_get(), tooltip) << "the cue no longer reaches the pooled item";

    // The item is already in the pool. A second entry would make the size 65 and let the same item
    // be handed out to two users.
    surface.return_placement_item(item);
    EXPECT_EQ(surface.cue_pool_size(), 64U) << "giving back twice pools it once";
}

TEST_F(surface_pools, items_of_another_surface_or_no_kind_are_left_alone)
{
    // Canvas and host are declared before the surface that is built on them, because locals are
    // destroyed in reverse order and the surface has to go first.
    surface_canvas other_canvas;
    Skorvan::testing::recording_placement_host other_host;
    placement_surface other(other_canvas, other_host);
    auto foreign = other.get_placement_item<marker_placement_item>();
    surface.return_placement_item(foreign);
    surface.flush_placement_item(foreign);
    EXPECT_EQ(foreign->owning_surface(), &other);

    // A plain box belongs to this surface but reports no known kind, so giving it back neither
    // detaches nor deactivates it.
    auto box = add_box(10, 10, 10, 10);
    surface.return_placement_item(box);
    EXPECT_EQ(box->owning_surface(), &surface);
    EXPECT_EQ(box->get_state(), placement_item_state_normal);
}

TEST_F(surface_pools, a_flushed_item_is_detached)
{
    auto marker = surface.get_placement_item<marker_placement_item>();
    marker->set_user_visibility(visibility::visible);
    marker->activate(10, 10, "Marker", true, 0, 100);
    marker->deactivate();
    surface.return_placement_item(marker);
    // The counter is read and the host's record cleared only after the marker has left, so the
    // checks below see nothing but the effects of using a detached item.
    const auto z_next = surface.z_order_dynamic_top_next();
    host.clear();

    // Activation still changes the item's own state, but without a surface it reaches neither the
    // host nor the z counter, and its canvas stays hidden.
    marker->activate(10, 10, "Marker", true, 0, 100);
    EXPECT_EQ(marker->get_state(), placement_item_state_normal);
    EXPECT_FALSE(marker->item_canvas()->is_visible()) << "nobody draws it";
    marker->deactivate();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(surface.z_order_dynamic_top_next(), z_next);
    // The one remaining child is the selection band.
    EXPECT_EQ(canvas.children().size(), 1U);
}

TEST_F(surface_pools, flushing_everything_leaves_only_the_band)
{
    timeline_show show;
    auto seq = show.make_sequence(1, "", 10, 5, {12.0}, show.make_material("comet", 0, 2));
    auto active = surface.get_placement_item<cue_placement_item>();
    active->activate(0, nan, seq->generated_cues()[0], &show.pause_points);
    auto marker = surface.get_placement_item<marker_placement_item>();
    marker->activate(10, 10, "Marker", true, 0, 100);
    // The flush meets three situations at once: an active pooled item, an active item without a
    // pool, and a pooled item that was requested but never activated. The unused rest of the cue
    // and sequence batches is on the surface too.
    auto seq_item = surface.get_placement_item<sequence_placement_item>();

    surface.flush_all_items();
    EXPECT_TRUE(surface.all_placement_items().empty());
    // The pools have to be emptied along with the item list, or a later request would hand out an
    // item that no longer belongs to the surface.
    EXPECT_EQ(surface.cue_pool_size(), 0U);
    EXPECT_EQ(surface.sequence_pool_size(), 0U);
    ASSERT_EQ(canvas.children().size(), 1U);
    EXPECT_EQ(canvas.children()[0].get(), &surface.selection_rectangle());
    EXPECT_EQ(active->get_state(), placement_item_state_inactive);
    EXPECT_EQ(active->assoc_cue(), nullptr) << "deactivated by its own deactivate";
    // The casts give the three kinds one common type, which the braced list in the loop needs.
    for (const auto& item : {std::static_pointer_cast<placement_item>(active),
                             std::static_pointer_cast<placement_item>(marker),
                             std::static_pointer_cast<placement_item>(seq_item)}) {
        EXPECT_EQ(item->owning_surface(), nullptr);
    }
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
