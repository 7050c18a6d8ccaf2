// The trajectory dialog on its own: which positions it offers and preselects, the order of the
// choice, and the checks of the wind and the variance that keep it open.
#include "design/trajectory_dialog.h"

#include "model/cue.h"
#include "model/material_item.h"
#include "model/observable_collection.h"
#include "model/position.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::cue;
using DataModels::material_item;
using DataModels::position;

// Runs the trajectory dialog without a view: the fixture supplies positions and cues, and the
// tests play the view's part by calling the loaded, text and button methods. A position is offered
// when at least one of its cues has a computable flight, which is why this shell gets all four
// ballistic figures. Rows are selected only after positions_grid_view_loaded, and button_pressed
// tells whether the dialog may close. Wind and variance change only when a confirmation passes
// both checks.
std::shared_ptr<material_item> shell_75mm()
{
    auto m = std::make_shared<material_item>();
    m->set_burst_diameter(25.0);
    m->set_muzzle_velocity(60.0);
    m->set_projectile_mass(200.0);
    m->set_projectile_diameter(75.0);
    return m;
}

// The first cue belongs to P3 and the second to P1, so an offer in cue order would differ from one
// in page order. P2 has only a cue without ballistic data and drops out. P4 has one cue that does
// not count and one at 100 degrees that does, which is enough to offer it.
struct dialog_fixture {
    dialog_fixture()
    {
        for (const char* name : {"P1", "P2", "P3", "P4"}) {
            auto p = std::make_shared<position>();
            p->set_position_name(name);
            positions.add(p);
        }
        add_cue(2, shell_75mm(), 75.0);
        add_cue(0, shell_75mm(), 60.0);
        add_cue(1, std::make_shared<material_item>(), 75.0);  // no ballistic data
        add_cue(3, shell_75mm(), 200.0);                      // below the horizontal
        add_cue(3, shell_75mm(), 100.0);
    }
    // The row is a zero-based index into positions, so 2 means P3, and the positions have to be
    // added before the first cue.
    void add_cue(std::size_t position_row, std::shared_ptr<material_item> m, double angle)
    {
        auto c = std::make_shared<cue>();
        c->set_position(positions[position_row]);
        c->set_material(std::move(m));
        c->set_angle(angle);
        cues.add(c);
    }
    std::vector<std::string> names(const std::vector<std::shared_ptr<position>>& list) const
    {
        std::vector<std::string> made;
        for (const auto& p : list) {
            made.push_back(p->position_name());
        }
        return made;
    }

    observable_collection<position> positions;
    observable_collection<cue> cues;
};

TEST(trajectory_dialog_test, it_offers_in_page_order_the_positions_with_a_computable_cue_all_selected_once_shown)
{
    dialog_fixture f;
    trajectory_dialog d(f.positions, 4.5, 2.0, f.cues);
    EXPECT_EQ(d.position_names(), (std::vector<std::string>{"P1", "P3", "P4"}));
    EXPECT_EQ(d.wind_speed_text(), "4.5");
    // A whole number is shown without decimals, so 2.0 becomes "2".
    EXPECT_EQ(d.variance_text(), "2");
    EXPECT_TRUE(d.get_selected_positions().empty()) << "nothing selected before the list shows";
    d.page_loaded();
    d.positions_grid_view_loaded();
    EXPECT_EQ(f.names(d.get_selected_positions()), (std::vector<std::string>{"P1", "P3", "P4"}));
    EXPECT_EQ(d.get_selected_positions()[0], f.positions[0]) << "the page's own position objects";
}

TEST(trajectory_dialog_test, the_choice_keeps_the_order_of_selection_and_may_be_empty)
{
    dialog_fixture f;
    trajectory_dialog d(f.positions, 0.0, 0.0, f.cues);
    d.positions_grid_view_loaded();
    // Rows index the offered list, not the page's: with P1, P3 and P4 on offer, {2, 0} means P4
    // and then P1.
    d.set_selected_rows({2, 0});
    EXPECT_EQ(f.names(d.get_selected_positions()), (std::vector<std::string>{"P4", "P1"}));
    d.set_selected_rows({});
    // Confirming with no row selected still closes the dialog; only the two numbers can hold it
    // open.
    EXPECT_TRUE(d.button_pressed(logic_dialog_result::primary));
    EXPECT_TRUE(d.get_selected_positions().empty());
}

TEST(trajectory_dialog_test, confirming_checks_the_wind_first_and_then_the_variance_from_0_to_8)
{
    struct row {
        std::string wind;
        std::string variance;
        bool closes;
        bool wind_marked;
        bool variance_marked;
        std::string variance_tooltip;
    };
    // A bad wind ends the check, so "abc" with "99" marks the wind alone. Wind may be negative,
    // while the variance includes both its limits. A tooltip appears only for a number out of
    // range; text that is no finite number marks its field without one. Spaces around a number are
    // accepted, a decimal comma is not.
    const std::vector<row> table{
        {"abc", "99", false, true, false, ""},
        {"NaN", "1", false, true, false, ""},
        {"1,5", "1", false, true, false, ""},
        {"-12.5", "8", true, false, false, ""},
        {"3", "8.5", false, false, true, "Variance too large"},
        {"3", "-1", false, false, true, "Variance too small"},
        {"3", "x", false, false, true, ""},
        {"3", "Infinity", false, false, true, ""},
        {" 10 ", "0", true, false, false, ""},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.wind + " / " + r.variance);
        // Each row gets its own dialog, so neither marks nor accepted values carry over to the
        // next row.
        dialog_fixture f;
        trajectory_dialog d(f.positions, 1.0, 2.0, f.cues);
        d.set_wind_speed_text(r.wind);
        d.set_variance_text(r.variance);
        EXPECT_EQ(d.button_pressed(logic_dialog_result::primary), r.closes);
        EXPECT_EQ(d.wind_speed_error_shown(), r.wind_marked);
        EXPECT_EQ(d.variance_error_shown(), r.variance_marked);
        EXPECT_EQ(d.variance_error_text(), r.variance_tooltip);
        // The button stays enabled after a refusal, which lets the user correct the text and
        // confirm again.
        EXPECT_TRUE(d.primary_enabled());
        if (!r.closes) {
            // Wind "3" with variance "8.5" still leaves the wind at 1.0: a valid wind is not
            // stored before the variance has passed as well.
            EXPECT_DOUBLE_EQ(d.wind_speed(), 1.0) << "nothing is taken from a refused confirmation";
            EXPECT_DOUBLE_EQ(d.variance(), 2.0);
        }
    }
    // This part keeps one dialog through a refusal, a correction and a cancel, because the marks
    // have to be cleared between presses.
    dialog_fixture f;
    trajectory_dialog d(f.positions, 0.0, 0.0, f.cues);
    d.set_variance_text("9");
    EXPECT_FALSE(d.button_pressed(logic_dialog_result::primary));
    d.set_variance_text("8");
    EXPECT_TRUE(d.button_pressed(logic_dialog_result::primary));
    EXPECT_FALSE(d.variance_error_shown()) << "a new confirmation clears the marks first";
    EXPECT_DOUBLE_EQ(d.variance(), 8.0);
    d.set_variance_text("9");
    // The field holds "9" again, which the primary button refused above, so closing here shows
    // that the text is not looked at.
    EXPECT_TRUE(d.button_pressed(logic_dialog_result::close)) << "cancelling checks nothing";
}

}  // namespace
}  // namespace Skorvan
