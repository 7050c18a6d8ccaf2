/*
 * Exercises how site-plan items become records and come back: saved through JSON text and
 * re-created on a second plan, or copied to clipboard records and pasted. The fixture owns one
 * plan of 100 by 100 metres, the position P1 and a scripted picture. Its round_trip saves an item
 * from that plan, activates the record elsewhere and compares the two records. Image tests must
 * let the picture reader answer before they look at the item. The first test needs no plan and
 * pins the colour packing and the fixed tables of strokes, weights and wraps.
 */
#include "model/json_record.h"
#include "placement_surface/ellipse_placement_item.h"
#include "placement_surface/font_weight_options.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/position_placement_item.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/site_plan_records.h"
#include "placement_surface/stroke_style.h"
#include "placement_surface/text_placement_item.h"
#include "placement_surface/text_wrap_options.h"
#include "placement_surface/trajectory_zone_placement_item.h"
#include "site_plan_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Skorvan::PlacementSurface {
namespace {

using DataModels::colour;
using testing_support::site_plan_scene;

TEST(site_plan_tables, colours_styles_weights_and_wraps)
{
    EXPECT_EQ(colour(300, 0, 0, 255).get_colour(), 0xFF2C0000U);  // red 300 -> 44
    // Packed colours hold alpha in the top byte, then red, green and blue, so 0x80102030 unpacks
    // to red 0x10, green 0x20, blue 0x30 and alpha 0x80.
    EXPECT_EQ(colour(0x80102030U), colour(0x10, 0x20, 0x30, 0x80));
    EXPECT_EQ(colour().a, 1);

    const auto& styles = DataModels::stroke_style::styles();
    ASSERT_EQ(styles.size(), 6U);
    const std::vector<std::string> texts{"1 0", "1", "1 6", "6 1", "0.25 1", "4 1 1 1 1 1"};
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_EQ(styles[i].stroke_pattern_string(), texts[i]);
        EXPECT_EQ(DataModels::stroke_pattern_from_string(texts[i]), styles[i].stroke_pattern);
    }
    EXPECT_EQ(DataModels::stroke_style({}).stroke_pattern_string(), "");

    std::vector<int> weights;
    for (const auto& w : DataModels::font_weight_options::weights()) {
        weights.push_back(w.weight);
    }
    // Order matters as well as content: the table is not sorted by weight, and the name checks
    // below rely on index 2 being 950 and index 8 being 600.
    EXPECT_EQ(weights, (std::vector<int>{900, 700, 950, 800, 200, 300, 500, 400, 600, 350, 100}));
    EXPECT_EQ(DataModels::font_weight_options::weights()[2].weight_display_name, "Extra Black");
    EXPECT_EQ(DataModels::font_weight_options::weights()[8].weight_display_name, "Semi-Bold");

    const auto& wraps = DataModels::text_wrap_options::options();
    ASSERT_EQ(wraps.size(), 3U);
    EXPECT_EQ(wraps.front().display_name, "No text wrapping");
    EXPECT_EQ(wraps[1].text_wrap, 3);
    EXPECT_EQ(wraps.back().display_name, "Wrap");
}

placement_item_state through_json(const placement_item_state& record)
{
    // A failed read falls back to a default record, so the failure shows as a mismatch in the
    // caller's checks and not as access to an empty result.
    const auto read = record_from_json<placement_item_state>(parse_json_text(json_text_of(record)));
    return read.value_or(placement_item_state{});
}

class site_plan_records : public ::testing::Test {
protected:
    site_plan_records()
    {
        p1->set_position_name("P1");
        scene.pictures.add("/plans/map.png", 400, 300);
    }

    // Saves the item through the script file's JSON, re-creates it on a second plan and saves that
    // one: both records must be equal.
    placement_item_state round_trip(const placement_item& item)
    {
        // This record has already been through JSON. A field dropped there could be absent from
        // both sides of the comparison below, so callers also check the returned record against
        // the values they activated with.
        const auto saved = through_json(placement_item_state_from(item));
        site_plan_scene other(200, 200, 100, 100);
        other.pictures.add("/plans/map.png", 400, 300);
        const std::vector<std::shared_ptr<DataModels::position>> positions{p1};
        const auto restored = activate_from_record(other.surface, saved, {positions, &other.pictures, 100, 100});
        EXPECT_EQ(restored.status, record_activation_status::activated);
        // Picture requests wait in the scripted reader until this call, so it has to come before
        // the restored item is turned into a record.
        other.pictures.answer_all();
        EXPECT_TRUE(restored.item);
        // GoogleTest's fatal ASSERT macros need a function returning void, so a plain check guards
        // the dereference here.
        if (restored.item) {
            EXPECT_EQ(placement_item_state_from(*restored.item), saved);
        }
        return saved;
    }

    site_plan_scene scene{200, 200, 100, 100};
    std::shared_ptr<DataModels::position> p1 = std::make_shared<DataModels::position>();
    const colour red{255, 0, 0, 255};
    const colour blue{0, 0, 255, 128};
};

TEST_F(site_plan_records, every_kind_survives_saving_and_loading)
{
    auto rectangle = scene.add<rectangle_placement_item>();
    // The four radii differ, so swapped corners would show: the last one, 4, must come back as the
    // bottom right. Blue's alpha of 128 makes its comparison cover transparency too.
    rectangle->activate(1, 2, 3, 4, "fence", 2000, true, 0.5, 1, 2, 3, 4, red, blue);
    auto s = round_trip(*rectangle);
    EXPECT_EQ(s.type, placement_item_type_rectangle);
    EXPECT_EQ(s.tooltip_text, "fence");
    EXPECT_EQ(s.bottom_right_radius, 4);
    EXPECT_EQ(s.background_colour, blue);

    auto ellipse = scene.add<ellipse_placement_item>();
    ellipse->activate(5, 6, 7, 8, "pond", 2001, false, 0.25, red, blue);
    s = round_trip(*ellipse);
    EXPECT_EQ(s.border_thickness, 0.25);
    EXPECT_FALSE(s.interaction_allowed);

    auto text = scene.add<text_placement_item>();
    // The callback returns "merged", yet the record must hold the text as given. Storing the
    // result would lose the placeholder for good.
    text->activate(1, 1, 20, 3, "title", 2002, true, "Arial", 2, red, 700, 2, 1, 3, 3, "Show [[TITLE]]",
                   [](const std::string&) { return std::string("merged"); });
    s = round_trip(*text);
    EXPECT_EQ(s.text, "Show [[TITLE]]");
    EXPECT_EQ(s.font_weight, 700);
    EXPECT_EQ(s.text_wrapping, 3);

    auto grid = scene.add<graticule_placement_item>();
    grid->activate(0, 0, 100, 100, "", placement_item_z_order::graticule, false, 10, 5);
    s = round_trip(*grid);
    EXPECT_EQ(s.height_tick, 5);

    auto marker = scene.add<position_placement_item>();
    marker->activate(10, 10, 2, 3, true, p1, red, true);
    s = round_trip(*marker);
    EXPECT_EQ(s.position_name, "P1");
    EXPECT_EQ(s.position_marker_colour, red);
    EXPECT_TRUE(s.show_position_name);

    auto picture = scene.add<image_placement_item>();
    picture->activate(3, 4, 40, 30, "map", 2003, true, std::filesystem::path("/plans/map.png"), scene.pictures);
    scene.pictures.answer_all();
    s = round_trip(*picture);
    EXPECT_EQ(s.image_file, "/plans/map.png");
}

TEST_F(site_plan_records, a_dragged_line_is_stored_moved_and_reloads_there)
{
    auto line = scene.add<line_placement_item>();
    line->activate(10, 10, 20, 30, "path", 2000, true, red, 3, 0.5);
    // Moving by left and top must carry both end points: 10, 10 to 20, 30 shifted by 1 and 2
    // becomes 11, 12 to 21, 32.
    line->set_position(line->left_get() + 1, line->top_get() + 2);
    const auto s = round_trip(*line);
    EXPECT_EQ(s.x1, 11);
    EXPECT_EQ(s.y1, 12);
    EXPECT_EQ(s.x2, 21);
    EXPECT_EQ(s.y2, 32);
    EXPECT_EQ(s.stroke_style_id, 3);
}

TEST_F(site_plan_records, the_background_picture_covers_the_site_and_a_failed_picture_keeps_its_box)
{
    placement_item_state background;
    background.type = placement_item_type_image;
    background.z_order = placement_item_z_order::background;
    background.image_file = "/plans/map.png";
    // A background image ignores its stored box: left 7 turns into 0, and the size is the 120 by
    // 80 given with the sources, not the picture's 400 by 300.
    background.left = 7;
    const auto restored = activate_from_record(scene.surface, background, {{}, &scene.pictures, 120, 80});
    scene.pictures.answer_all();
    ASSERT_TRUE(restored.item);
    EXPECT_EQ(restored.item->left_get(), 0);
    EXPECT_EQ(restored.item->width_get(), 120);
    EXPECT_EQ(restored.item->height_get(), 80);

    auto broken = scene.add<image_placement_item>();
    // No picture is registered under this path, so the read fails. The record must still carry the
    // box, z-order and tooltip from activation, or saving would lose where the picture belongs.
    broken->activate(3, 4, 5, 6, "lost", 2004, true, std::filesystem::path("/plans/gone.png"), scene.pictures);
    scene.pictures.answer_all();
    const auto s = placement_item_state_from(*broken);
    EXPECT_EQ((std::vector<double>{s.left, s.top, s.width, s.height, s.z_order}),
              (std::vector<double>{3, 4, 5, 6, 2004}));
    EXPECT_EQ(s.tooltip_text, "lost");
}

TEST_F(site_plan_records, unknown_positions_are_refused_and_other_kinds_skipped)
{
    placement_item_state marker;
    marker.type = placement_item_type_position;
    marker.position_name = "P9";
    const std::vector<std::shared_ptr<DataModels::position>> positions{p1};
    const site_plan_sources sources{positions, &scene.pictures, 100, 100};
    EXPECT_EQ(activate_from_record(scene.surface, marker, sources).status, record_activation_status::unknown_position);

    for (auto type : {placement_item_type_trajectory_zone, placement_item_type_cue, placement_item_type_unknown}) {
        placement_item_state other;
        other.type = type;
        const auto restored = activate_from_record(scene.surface, other, sources);
        EXPECT_EQ(restored.status, record_activation_status::skipped);
        EXPECT_FALSE(restored.item);
    }
}

TEST_F(site_plan_records, copying_stores_places_relative_to_the_corner_and_pasting_adds_the_pointer)
{
    auto rectangle = scene.add<rectangle_placement_item>();
    rectangle->activate(10, 20, 4, 4, "r", 2000, true, 0, 0, 0, 0, 0, red, blue);
    auto text = scene.add<text_placement_item>();
    text->activate(15, 18, 8, 2, "t", 2001, true, "Arial", 1, red, 400, 0, 0, 1, 1, "Gate");
    auto grid = scene.add<graticule_placement_item>();
    grid->activate(0, 0, 100, 100, "", placement_item_z_order::graticule, false, 10, 10);

    // A leftover entry of another type shows that copying replaces the clipboard's contents: two
    // entries are expected afterwards, not three.
    clipboard_list clipboard{std::any(1)};
    // The corner is the smallest left and the smallest top of the copied items, here 10 from the
    // rectangle and 18 from the text. That stores the rectangle at 0, 2 and the text at 5, 0. The
    // grid at 0, 0 is neither copied nor counted for the corner.
    copy_site_plan_selection({rectangle, grid, text}, {}, clipboard);
    ASSERT_EQ(clipboard.size(), 2U);
    const auto& r = std::any_cast<const clipboard_rectangle&>(clipboard[0]);
    const auto& t = std::any_cast<const clipboard_text&>(clipboard[1]);
    EXPECT_EQ((point{r.left, r.top}), (point{0, 2}));
    EXPECT_EQ((point{t.left, t.top}), (point{5, 0}));
    EXPECT_EQ(t.text, "Gate");

    // The pointer is added to the stored offsets, so the items keep their arrangement: 100 + 0,
    // 100 + 2 and 100 + 5, 100 + 0.
    auto pasted_rectangle = paste_site_plan_record(scene.surface, clipboard[0], {100, 100}, scene.pictures);
    auto pasted_text = paste_site_plan_record(scene.surface, clipboard[1], {100, 100}, scene.pictures);
    ASSERT_TRUE(pasted_rectangle && pasted_text);
    EXPECT_EQ((point{pasted_rectangle->left_get(), pasted_rectangle->top_get()}), (point{100, 102}));
    EXPECT_EQ((point{pasted_text->left_get(), pasted_text->top_get()}), (point{105, 100}));

    auto line = scene.add<line_placement_item>();
    line->activate(30, 40, 35, 42, "l", 2002, true, red, 0, 1);
    // The rectangle at 10, 20 sets the corner, and both ends of the line are stored relative to
    // it: 30 - 10, 40 - 20 and 35 - 10, 42 - 20.
    copy_site_plan_selection({line, rectangle}, {}, clipboard);
    const auto& l = std::any_cast<const clipboard_line&>(clipboard[0]);
    EXPECT_EQ((std::vector<double>{l.x1, l.y1, l.x2, l.y2}), (std::vector<double>{20, 20, 25, 22}));

    auto zone = scene.add<trajectory_zone_placement_item>();
    zone->activate(1, 1, 5, 5, 100, false, trajectory_zone_type_blind, "P1");
    // Neither kind is copied, but the clipboard is still emptied, so the line and rectangle copied
    // before are not left for a later paste.
    copy_site_plan_selection({grid, zone}, {}, clipboard);
    EXPECT_TRUE(clipboard.empty());
}

}  // namespace
}  // namespace Skorvan::PlacementSurface
