// A firing page destroyed while it awaits a unit or the operator. When the held answer comes, the
// work that awaited it ends without touching the page: no unit is asked anything more, no frame
// is queued, no dialog is shown and the view is not written. Each case also runs with a disarm
// between the hold and the page's end. A use of the freed page shows as a heap-use-after-free
// under AddressSanitizer.

#include "support/firing_page_bench.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace Skorvan {
namespace {

using testing::firing_page_bench;
using testing::scripted_firing_unit;
using testing::scripted_interface_unit;

// `cues` cues on firing address 0, so its unit's schedule goes up in parts of 32 entries.
std::shared_ptr<DataModels::fire_file> show_of(std::int32_t cues)
{
    auto file = std::make_shared<DataModels::fire_file>();
    file->firing_pulse = 0.05;
    file->set_cues(std::make_shared<observable_collection<DataModels::fire_file_cue>>());
    for (std::int32_t i = 0; i < cues; ++i) {
        auto content = std::make_shared<DataModels::fire_file_cue_content>();
        content->set_cue(i % 16);
        content->cue_time = 10.0 + i;
        file->cues()->add(std::make_shared<DataModels::fire_file_cue>(content));
    }
    return file;
}

struct page_ending : ::testing::Test {
    page_ending()
    {
        ciu = bench.add_control_unit();
        first = bench.add_unit(0, 0);
        second = bench.add_unit(1, 1);
    }

    // Everything the page could still do to the world, to compare before and after its end.
    struct traces {
        std::size_t frames = 0;
        std::size_t first_sent = 0;
        std::size_t second_sent = 0;
        std::size_t first_groups = 0;
        std::size_t second_groups = 0;
        int first_polls = 0;
        int second_polls = 0;
        int ciu_polls = 0;
        std::size_t dialogs = 0;
        std::map<std::string, int, std::less<>> text_writes;
        std::map<std::string, bool, std::less<>> enabled;

        bool operator==(const traces&) const = default;
    };

    traces now()
    {
        return {bench.frames().size(),
                first->sent().size(),
                second->sent().size(),
                first->safety_groups_sent().size(),
                second->safety_groups_sent().size(),
                first->status_polls(),
                second->status_polls(),
                ciu->status_polls(),
                bench.dialogs.shown().size(),
                bench.view.text_writes,
                bench.view.enabled_};
    }

    bool holding() const { return ciu->holding() || first->holding() || second->holding(); }

    firing_page_bench bench;
    std::shared_ptr<scripted_interface_unit> ciu;
    std::shared_ptr<scripted_firing_unit> first;
    std::shared_ptr<scripted_firing_unit> second;
    completion_source<std::optional<script_arm_setup>> setup_answer;
};

struct held_case {
    const char* name;
    // Leaves the page awaiting an answer the test holds.
    std::function<void(page_ending&)> hold;
    // Gives the held answer; by default the held unit request comes back.
    std::function<void(page_ending&)> release = [](page_ending& t) {
        t.ciu->release_held();
        t.first->release_held();
        t.second->release_held();
    };
};

void PrintTo(const held_case& c, std::ostream* os) { *os << c.name; }

class a_page_destroyed_while_it_awaits : public page_ending,
                                         public ::testing::WithParamInterface<std::tuple<held_case, bool>> {};

TEST_P(a_page_destroyed_while_it_awaits, touches_nothing_when_the_answer_comes)
{
    const auto& [c, disarm_between] = GetParam();
    c.hold(*this);
    if (disarm_between) {
        bench.page->system_disarm();
        bench.ui.run_until_idle();
    }
    const auto before = now();
    bench.page.reset();
    c.release(*this);
    bench.ui.run_until_idle();
    EXPECT_FALSE(holding());
    EXPECT_EQ(now(), before);
    EXPECT_EQ(bench.dialogs.open_count(), 0U);
}

// Arming with a show of three schedule parts for the first unit; the untested cues: "Ignore".
void arm_with_parts(page_ending& t)
{
    ASSERT_TRUE(t.bench.page->firing_file_install(show_of(80)));
    t.bench.dialogs.script(content_dialog_result::none);
    t.bench.press_arm();
}

template <class Hold>
std::function<void(page_ending&)> arming_held_at(Hold hold)
{
    return [hold](page_ending& t) {
        hold(t);
        arm_with_parts(t);
        ASSERT_TRUE(t.bench.page->arming());
        ASSERT_TRUE(t.holding());
    };
}

INSTANTIATE_TEST_SUITE_P(
    firing_page, a_page_destroyed_while_it_awaits,
    ::testing::Combine(
        ::testing::Values(
            held_case{"check_state",
                      [](page_ending& t) {
                          t.first->hold_next_status();
                          t.bench.page->check_state_pressed();
                          t.bench.ui.run_until_idle();
                          ASSERT_TRUE(t.first->holding());
                      }},
            // Every disarm polls each unit in turn; the first one's answer is held.
            held_case{"disarm_status_sweep",
                      [](page_ending& t) {
                          t.first->hold_next_status();
                          t.bench.page->system_disarm();
                          t.bench.ui.run_until_idle();
                          ASSERT_TRUE(t.first->holding());
                      }},
            held_case{"arming_interface_unit_poll", arming_held_at([](page_ending& t) { t.ciu->hold_next_status(); })},
            held_case{"arming_firing_unit_poll", arming_held_at([](page_ending& t) { t.first->hold_next_status(); })},
            held_case{"arming_clear", arming_held_at([](page_ending& t) {
                          t.first->hold_next_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL);
                      })},
            // The upload asks arming whether it was cancelled before each further part.
            held_case{"arming_schedule_part",
                      arming_held_at([](page_ending& t) { t.first->hold_next_packet(COMMS_PACKET_TYPE_SCHEDULE_ADD); })},
            held_case{"arming_safety_groups", arming_held_at([](page_ending& t) { t.first->hold_next_safety_groups(); })},
            held_case{"arming_dialog",
                      [](page_ending& t) {
                          t.first->script_status(false);
                          arm_with_parts(t);
                          ASSERT_EQ(t.bench.dialogs.open_count(), 1U);
                          ASSERT_EQ(t.bench.dialogs.shown().back().title, "Communication error.");
                      },
                      [](page_ending& t) { t.bench.dialogs.answer_open(content_dialog_result::primary); }},
            held_case{"script_setup_dialog",
                      [](page_ending& t) {
                          ASSERT_TRUE(t.bench.page->firing_file_install(show_of(1)));
                          t.bench.dialogs.script(content_dialog_result::none);
                          t.bench.arm();
                          t.bench.script_prompt = [&t] { return t.setup_answer.get_completion(); };
                          t.bench.page->on_script_arm_disarm_button_pressed();
                          t.bench.ui.run_until_idle();
                      },
                      [](page_ending& t) { t.setup_answer.set_value(script_arm_setup{}); }}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_after_a_disarm" : "");
    });

}  // namespace
}  // namespace Skorvan
