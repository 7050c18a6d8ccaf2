/*
 * Connects SMPTE sources to the shared timecode_fire_clock. Each interface is wrapped in a
 * smpte_entry that forwards the calls, and configure passes the alignment on with a fire-file id
 * of 0, since this clock offers no way to set one.
 */
#include "clocks/smpte_timecode_mux.h"

#include <memory>

namespace Skorvan {

namespace {

// Positional like any aggregate: swapping the two flags would still compile but change the clock's
// behaviour.
constexpr timecode_clock_variant smpte_variant{
    "smpte fire_timer: STOP called at: ",
    "smpte fire_timer: start at: ",
    "SMPTE Clock signal lost",
    "SMPTE timecode mux: task cancelled: ",
    "smpte timecode mux: general exception: ",
    true,
    false,
};

class smpte_entry final : public timecode_fire_clock::source {
public:
    explicit smpte_entry(smpte_timecode_interface& s) : s_(s) {}
    const void* identity() const override { return &s_; }
    std::uint32_t serial() const override { return s_.get_tiu_serial(); }
    void update() override { s_.smpte_update(); }
    std::unique_ptr<timecode_snapshot> snapshot() override { return s_.smpte_snapshot_get(); }

private:
    // A plain reference that does not keep the interface alive, so the interface must be removed
    // before it is destroyed.
    smpte_timecode_interface& s_;
};

}  // namespace

smpte_timecode_mux::smpte_timecode_mux(const debug_log& dbg_log, const timecode_clock_options& options)
    : timecode_fire_clock(smpte_variant, dbg_log, options)
{
}

void smpte_timecode_mux::configure(bool auto_stop, bool auto_resume, double fire_clock_align_to)
{
    configure_clock(auto_stop, auto_resume, fire_clock_align_to, 0);
}

void smpte_timecode_mux::add_smpte_timecode_interface(smpte_timecode_interface& source)
{
    add_source(std::make_unique<smpte_entry>(source));
}

void smpte_timecode_mux::remove_smpte_timecode_interface(smpte_timecode_interface& source) { remove_source(&source); }

}  // namespace Skorvan
