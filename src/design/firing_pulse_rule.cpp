/*
 * Turns typed text or a radio button's tag into a firing pulse, using the same two constants both
 * ways so that a pulse written by a tag is recognised again.
 */
#include "design/firing_pulse_rule.h"

#include "model/number_parser.h"

namespace Skorvan {

std::optional<firing_pulse_reading> firing_pulse_read(std::string_view text)
{
    const auto pulse = DataModels::number_parser::parse_decimal(text);
    // Written as a negated comparison so that NaN is refused too.
    if (!pulse || !(*pulse > 0.0)) {
        return std::nullopt;
    }
    firing_pulse_reading reading{*pulse, igniter_kind::none};
    // Exact comparison: 0.05 selects the e-match, while 0.051 stays with none.
    if (*pulse == ematch_pulse_s) {
        reading.igniter = igniter_kind::ematch;
    } else if (*pulse == talon_pulse_s) {
        reading.igniter = igniter_kind::talon;
    }
    return reading;
}

std::optional<double> igniter_pulse_of_tag(std::string_view tag)
{
    if (tag == "ematch") {
        return ematch_pulse_s;
    }
    if (tag == "talon") {
        return talon_pulse_s;
    }
    return std::nullopt;
}

}  // namespace Skorvan
