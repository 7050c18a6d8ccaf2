#pragma once

// A firing unit for the firing page's arming tables, answering every request at once with the
// results scripted beforehand, in order, and recording what it was asked. Unscripted requests get
// the default result (success). Nothing travels: no multiplexer, no simulator.
//
//     auto unit = std::make_shared<scripted_firing_unit>(2, 4);          // UA 3, firing address 5
//     unit->script_status(false);                                        // first status poll fails
//     unit->script_send(COMMS_PACKET_TYPE_SCHEDULE_ADD, {false, 3, std::nullopt});
//     ... arm ...
//     EXPECT_EQ(unit->sent().size(), 2U);
//
// A request can be held unanswered, so a test can act while the caller awaits it:
//
//     unit->hold_next_packet(COMMS_PACKET_TYPE_SCHEDULES_CLEAR_ALL);
//     ... arm: it stops awaiting the clear ...
//     unit->release_held();   // the answer it would have had
//
// Call it on one thread (the UI thread of the test).

#include "devices/firing_unit.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class scripted_firing_unit final : public DataModels::firing_unit {
public:
    struct sent_packet {
        comms_packet_types packet_type = COMMS_PACKET_TYPE_STATUS_GET;
        std::vector<std::uint8_t> payload;
        bool reply_expected = false;
        std::int32_t response_timeout_ms = 0;
        std::int32_t transmit_attempts = 0;

        bool operator==(const sent_packet&) const = default;
    };

    scripted_firing_unit(std::uint16_t unit_address, std::uint16_t firing_address, bool supports_switch = false)
        : supports_switch_(supports_switch)
    {
        set_unit_address(unit_address);
        set_firing_address(firing_address);
        create_cue_test_results(cue_count_);
    }

    void script_status(bool answered) { status_results_.push_back(answered); }
    void script_send(comms_packet_types packet_type, unit_protocol_tx_response result)
    {
        send_results_[packet_type].push_back(std::move(result));
    }
    void script_safety_groups(bool sent) { groups_results_.push_back(sent); }

    void hold_next_status() { hold_status_ = true; }
    void hold_next_safety_groups() { hold_groups_ = true; }
    void hold_next_packet(comms_packet_types packet_type) { hold_packet_ = packet_type; }
    bool holding() const { return static_cast<bool>(release_); }
    void release_held()
    {
        auto release = std::exchange(release_, nullptr);
        if (release) {
            release();
        }
    }

    int status_polls() const { return status_polls_; }
    const std::vector<sent_packet>& sent() const { return sent_; }
    // The 16 mask pairs as they stood at each send_safety_groups.
    const std::vector<std::array<std::pair<std::uint32_t, std::uint32_t>, 16>>& safety_groups_sent() const
    {
        return groups_sent_;
    }

    std::string get_firing_unit_model() const override { return "SCRIPTED"; }
    std::int32_t get_cue_count() const override { return cue_count_; }
    comms_quality_result comms_quality_get() const override { return {}; }
    bool get_is_armed() const override { return is_armed_state(app_state()); }
    unit_state_result get_state_string_display() const override { return state_display_for(app_state()); }
    DataModels::battery_quality_result battery_quality_result_get() const override { return {}; }
    bool supports_switch_operations() const override { return supports_switch_; }

    void set_cue_safety_groups(std::int32_t cue, std::uint32_t material, std::uint32_t position) override
    {
        if (cue >= 0 && cue < cue_count_) {
            groups_[static_cast<std::size_t>(cue)] = {material, position};
        }
    }
    std::uint32_t get_cue_material_safety_groups(std::int32_t cue) const override { return groups_of(cue).first; }
    std::uint32_t get_cue_position_safety_groups(std::int32_t cue) const override { return groups_of(cue).second; }

    completion<bool> status_update() override
    {
        ++status_polls_;
        const bool answered = next(status_results_, true);
        if (std::exchange(hold_status_, false)) {
            return held(answered, [this, answered] { set_comms_activity_indicator(answered ? 1 : -1); });
        }
        set_comms_activity_indicator(answered ? 1 : -1);
        return completion<bool>::from_value(answered);
    }

    completion<bool> send_safety_groups() override
    {
        groups_sent_.push_back(groups_);
        const bool sent = next(groups_results_, true);
        return std::exchange(hold_groups_, false) ? held(sent) : completion<bool>::from_value(sent);
    }

    completion<unit_protocol_tx_response> send_packet(comms_packet_types packet_type, std::vector<std::uint8_t> payload,
                                                      bool reply_expected, std::int32_t response_timeout_ms,
                                                      std::int32_t transmit_attempts) override
    {
        sent_.push_back({packet_type, std::move(payload), reply_expected, response_timeout_ms, transmit_attempts});
        const unit_protocol_tx_response success{true, 1, reply_expected ? std::optional(std::vector<std::uint8_t>{}) : std::nullopt};
        auto result = next(send_results_[packet_type], success);
        if (hold_packet_ == packet_type) {
            hold_packet_.reset();
            return held(std::move(result));
        }
        return completion<unit_protocol_tx_response>::from_value(std::move(result));
    }

private:
    static constexpr std::int32_t cue_count_ = 16;

    template <class T>
    static T next(std::deque<T>& scripted, T otherwise)
    {
        if (!scripted.empty()) {
            otherwise = std::move(scripted.front());
            scripted.pop_front();
        }
        return otherwise;
    }

    // A result that comes when the test releases it; `on_answer` runs just before, as the reply's
    // effects would.
    template <class T>
    completion<T> held(T value, std::function<void()> on_answer = {})
    {
        completion_source<T> source;
        release_ = [source, value = std::move(value), on_answer = std::move(on_answer)] {
            if (on_answer) {
                on_answer();
            }
            source.set_value(value);
        };
        return source.get_completion();
    }

    std::pair<std::uint32_t, std::uint32_t> groups_of(std::int32_t cue) const
    {
        return cue >= 0 && cue < cue_count_ ? groups_[static_cast<std::size_t>(cue)] : std::pair<std::uint32_t, std::uint32_t>{};
    }

    const bool supports_switch_;
    std::deque<bool> status_results_;
    std::map<comms_packet_types, std::deque<unit_protocol_tx_response>> send_results_;
    std::deque<bool> groups_results_;
    int status_polls_ = 0;
    bool hold_status_ = false;
    bool hold_groups_ = false;
    std::optional<comms_packet_types> hold_packet_;
    std::function<void()> release_;
    std::vector<sent_packet> sent_;
    std::array<std::pair<std::uint32_t, std::uint32_t>, 16> groups_{};
    std::vector<std::array<std::pair<std::uint32_t, std::uint32_t>, 16>> groups_sent_;
};

}  // namespace Skorvan::testing
