/*
 * Types values into the text and check boxes of a recording view and calls the page's own
 * commands, so tests drive the sequence editor much as a user would. The type_ methods fill a form
 * and choose its programme but apply nothing; apply_loop also presses apply and looks the result
 * up. All of it works on one page and one view taken from the bench. A later form overwrites only
 * the boxes it names, so text from an earlier one stays in the others.
 */
#pragma once

// A new script page on the bench with a sequence editor the tests type into: a whole loop form or
// a single-cue form with valid values, materials in the database and positions in the script.

#include "design/script_page.h"
#include "model/material_item.h"
#include "model/number_formatter.h"
#include "model/position.h"
#include "model/sequence.h"
#include "support/script_page_bench.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Skorvan::testing {

struct sequence_editor_fixture {
    // Must stay first: members are built in declaration order, page needs a finished bench, and
    // view(0) is asked for after the page has been made.
    script_page_bench bench;
    script_page& page;
    recording_script_page_view& view;

    sequence_editor_fixture() : page(shown_new_script(bench)), view(bench.view(0)) {}

    // Static because it runs while the references are still being bound. The area is made active
    // before the page is created.
    static script_page& shown_new_script(script_page_bench& b)
    {
        b.area.becomes_active();
        return b.new_script();
    }

    // The part number is built from the guid: "a" gives "PN-a". Use a different guid for each
    // material to keep both distinct.
    std::shared_ptr<DataModels::material_item> database_material(const std::string& guid, double duration = 2.0,
                                                                 double lift_time = 0.5)
    {
        auto m = std::make_shared<DataModels::material_item>();
        m->set_guid(guid);
        m->set_part_number("PN-" + guid);
        m->set_duration(duration);
        m->set_lift_time(lift_time);
        bench.material.material_items.add(m);
        return m;
    }

    std::shared_ptr<DataModels::position> script_position(const std::string& name, const std::string& wiring_group = "")
    {
        return page.position_create(name, wiring_group, 0, 0.0, script_page::new_position_colour(), 10.0, 10.0, true);
    }

    // Every box of the generator programmes holds a valid value: a loop over each position once.
    void type_loop(const std::string& number, int steps = 1, double time_step = 1.0)
    {
        // The time step goes through general_number_text because std::to_string would write 1.0 as
        // 1.000000.
        const std::map<std::string, std::string> boxes{
            {"sequence_number_textbox", number},
            {"sequence_positions_steps_textbox", std::to_string(steps)},
            {"sequence_positions_initial_angle_textbox", "90"},
            {"sequence_positions_angle_step_textbox", "0"},
            {"sequence_positions_angle_step_accel_textbox", "1"},
            {"sequence_positions_initial_time_textbox", "10"},
            {"sequence_positions_time_step_textbox", DataModels::general_number_text(time_step)},
            {"sequence_positions_time_step_accel_textbox", "1"},
            {"sequence_positions_material_offset_textbox", "0"},
            {"sequence_positions_material_step_textbox", "0"},
            {"sequence_positions_material_count_textbox", "1"},
            {"sequence_position_steps_textbox", "1"},
            {"sequence_position_angle_step_textbox", "0"},
            {"sequence_position_angle_step_accel_textbox", "1"},
            {"sequence_position_time_step_textbox", "0"},
            {"sequence_position_time_step_accel_textbox", "1"},
            {"sequence_position_material_duplicate_textbox", "1"},
        };
        for (const auto& [box, text] : boxes) {
            view.texts[box] = text;
        }
        choose_programme("sequence_positions_function_loop");
    }

    // The single-cue programme with a hand-typed material.
    void type_cue(const std::string& number, const std::string& position_name, const std::string& part_number,
                  const std::string& guid = "guid-typed")
    {
        // Position and part number go in as given and are not looked up here, so a test can type
        // names the script or database lacks.
        const std::map<std::string, std::string> boxes{
            {"sequence_number_textbox", number},
            {"sequence_positions_cue_time_textbox", "5"},
            {"sequence_positions_cue_angle_textbox", "80"},
            {"sequence_positions_cue_position_suggest_box", position_name},
            {"sequence_positions_cue_part_number_suggest_box", part_number},
            {"sequence_positions_cue_guid_text_block", guid},
            {"sequence_positions_cue_duration_textbox", "3"},
            {"sequence_positions_cue_lift_time_textbox", "1"},
            {"sequence_positions_cue_mortar_count_textbox", "1"},
            {"sequence_positions_cue_calibre_textbox", "50"},
        };
        for (const auto& [box, text] : boxes) {
            view.texts[box] = text;
        }
        choose_programme("sequence_positions_function_cue");
    }

    void type_pause_point(const std::string& number, const std::string& time)
    {
        view.texts["sequence_number_textbox"] = number;
        view.texts["sequence_positions_pause_point_time_textbox"] = time;
        choose_programme("sequence_positions_function_pause_point");
    }

    // Checks one programme radio button; its group unchecks the others.
    void choose_programme(const std::string& radio)
    {
        // The flags are written directly, so the old choice has to be cleared here along with
        // setting the new one. A name outside this list would leave all six unchecked.
        for (const char* r : {"sequence_positions_function_loop", "sequence_positions_function_z",
                              "sequence_positions_function_win", "sequence_positions_function_wout",
                              "sequence_positions_function_pause_point", "sequence_positions_function_cue"}) {
            view.checked_[r] = r == radio;
        }
    }

    // A loop form over these lists, applied.
    std::shared_ptr<DataModels::sequence> apply_loop(const std::string& number, int steps = 1)
    {
        type_loop(number, steps);
        page.sequence_apply_pressed();
        // The number has to parse as an integer, as std::stoi throws otherwise; "12" finds
        // sequence 12.
        return page.sequence_find(std::stoi(number));
    }

    bool any_mark_shown() const
    {
        for (const auto mark : script_page::error_marks) {
            if (view.visible(mark)) {
                return true;
            }
        }
        // This mark is asked for separately after the page's own list, so false means that neither
        // has one showing.
        return view.visible("firing_pulse_err_image");
    }
};

// NaN compares unequal even to itself, so test for it with std::isnan and not with ==.
inline constexpr double no_top = std::numeric_limits<double>::quiet_NaN();

}  // namespace Skorvan::testing
