/*
 * Connects FSK sources to the shared timecode_fire_clock, which does the clock work. Each
 * registered interface is wrapped in an fsk_entry that forwards the calls, and configuration
 * passes through with the alignment fixed at 0.0.
 */
#include "clocks/fsk_timecode_mux.h"

#include <memory>

namespace Skorvan {

namespace {

// Filled by position, so the order must follow the members of timecode_clock_variant.
constexpr timecode_clock_variant fsk_variant{
    "fsk fire_timer: STOP called at: ",
    "fsk fire_timer: start at: ",
    "FSK Clock signal lost",
    "fsk timecode mux: task cancelled: ",
    "fsk timecode mux: general exception: ",
    false,
    true,
};

class fsk_entry final : public timecode_fire_clock::source {
public:
    explicit fsk_entry(fsk_timecode_interface& s) : s_(s) {}
    // The address of the wrapped interface, not of the entry, because
    // remove_fsk_timecode_interface passes that same address to find the registration.
    const void* identity() const override { return &s_; }
    std::uint32_t serial() const override { return s_.get_tiu_serial(); }
    void update() override { s_.fsk_update(); }
    std::unique_ptr<timecode_snapshot> snapshot() override { return s_.fsk_snapshot_get(); }

private:
    fsk_timecode_interface& s_;
};

}  // namespace

fsk_timecode_mux::fsk_timecode_mux(const debug_log& dbg_log, const timecode_clock_options& options)
    : timecode_fire_clock(fsk_variant, dbg_log, options)
{
}

void fsk_timecode_mux::configure(bool auto_stop, bool auto_resume, std::uint16_t ff_id)
{
    configure_clock(auto_stop, auto_resume, 0.0, ff_id);
}

void fsk_timecode_mux::set_ff_id(std::uint16_t ff_id) { replace_ff_id(ff_id); }

void fsk_timecode_mux::add_fsk_timecode_interface(fsk_timecode_interface& source)
{
    add_source(std::make_unique<fsk_entry>(source));
}

void fsk_timecode_mux::remove_fsk_timecode_interface(fsk_timecode_interface& source) { remove_source(&source); }

}  // namespace Skorvan
