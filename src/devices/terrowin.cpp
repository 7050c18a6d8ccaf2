// The link role of the timecode interface unit, its two timecode-source contracts and the stored
// snapshots. Status and the other unit operations are in terrowin_operations.cpp.
#include "devices/terrowin.h"

#include "clocks/timecode_utils.h"
#include "model/debug_log.h"
#include "platform/thread_pool.h"

namespace Skorvan::DataModels {

namespace {

constexpr std::int32_t link_window_samples = 20;
constexpr std::int64_t ticks_per_ms = 10'000;

// The local moment at which the snapshot's `time` was the timecode's time: the reply's age at the
// unit plus the one-way link delay before the reply arrived. The bracket is unsigned 32-bit, so a
// wrap of the unit's millisecond counter between the two readings still gives the right age.
void set_time_base(timecode_snapshot& s, std::int64_t reply_arrived_ticks)
{
    const std::uint32_t age_ms = s.comms_delay - s.time_update_ms + s.unit_ms;
    s.local_timebase_ticks = reply_arrived_ticks - ticks_per_ms * static_cast<std::int64_t>(age_ms);
}

}  // namespace

terrowin::terrowin(const debug_log& dbg_log, serial_port_device_info port, fsk_timecode_mux& fsk_mux,
                   smpte_timecode_mux& smpte_mux, waitable_time_source& clock, const wall_time_source& wall,
                   ui_dispatcher* announcements)
    : dbg_log_(dbg_log), serial_di_(std::move(port)), fsk_mux_(fsk_mux), smpte_mux_(smpte_mux), clock_(clock),
      wall_(wall), announcements_(announcements), fsk_snapshot_private_(std::make_unique<timecode_snapshot>()),
      smpte_snapshot_private_(std::make_unique<smpte_timecode_snapshot>()), ciu_proto_(dbg_log, this, this),
      ciu_unit_proto_(dbg_log, this, this), ciu_unit_mux_(dbg_log, clock), comms_quality_status_(dbg_log, link_window_samples)
{
    const std::int64_t created_ticks = timecode_utils::local_ticks(clock_);
    fsk_snapshot_private_->local_timebase_ticks = created_ticks;
    smpte_snapshot_private_->local_timebase_ticks = created_ticks;
    ciu_unit_mux_.add_tx_interface(*this);
    // Every member exists before the port or a clock can call in.
    sp_ = std::make_unique<serial_port>(dbg_log_, *this, serial_di_, clock_);
    port_for_tx_.store(sp_.get());
    fsk_mux_.add_fsk_timecode_interface(*this);
    smpte_mux_.add_smpte_timecode_interface(*this);
}

terrowin::~terrowin()
{
    destroy();
    sp_.reset();
    alive_.reset();
}

void terrowin::announce(std::string_view name)
{
    if (announcements_ == nullptr) {
        OnPropertyChanged(name);
        return;
    }
    announcements_->post(ui_dispatcher::priority::normal,
                         [this, alive = alive_watch_, property = std::string(name)] {
                             if (!alive.expired()) {
                                 OnPropertyChanged(property);
                             }
                         });
}

void terrowin::destroy()
{
    if (destroyed_.exchange(true)) {
        return;
    }
    dbg_log_.log("terrowin: destroy: " + serial_di_.id);
    // The clocks keep plain references: once these return they never call the unit again.
    fsk_mux_.remove_fsk_timecode_interface(*this);
    smpte_mux_.remove_smpte_timecode_interface(*this);
    work_gate_->close();
    {
        const std::lock_guard lock(operations_lock_);
        if (log_cancellation_source_) {
            log_cancellation_source_->request_stop();
            log_cancellation_source_.reset();
        }
    }
    firmware_update_.end();
    ciu_unit_mux_.remove_tx_interface(*this);
    // Waiting callers resume with a failure; the worker ends before the port goes.
    ciu_unit_mux_.stop();
    sp_->stop();
    work_gate_->wait_idle();
}

void terrowin::request_status_for_clock()
{
    // Called with the clock's mutex held: only this short lock and a hand-off to the pool.
    {
        const std::lock_guard lock(status_lock_);
        if (clock_poll_queued_ || in_flight_status_) {
            return;  // the answer on its way serves this poll too
        }
        clock_poll_queued_ = true;
    }
    auto pass = background_work_gate::enter(work_gate_);
    if (!pass) {
        const std::lock_guard lock(status_lock_);
        clock_poll_queued_ = false;
        return;
    }
    thread_pool::shared().execute([this, held = std::make_shared<background_work_gate::pass>(std::move(pass))] {
        {
            const std::lock_guard lock(status_lock_);
            clock_poll_queued_ = false;
        }
        if (!destroyed_.load()) {
            status_update();
        }
    });
}

std::unique_ptr<timecode_snapshot> terrowin::get_fsk_snapshot() const
{
    std::unique_ptr<timecode_snapshot> copy;
    {
        const std::lock_guard lock(data_lock_);
        copy = fsk_snapshot_private_->copy();
    }
    timecode_utils::update_time(*copy, clock_);
    return copy;
}

std::unique_ptr<timecode_snapshot> terrowin::get_smpte_snapshot() const
{
    std::unique_ptr<timecode_snapshot> copy;
    {
        const std::lock_guard lock(data_lock_);
        copy = smpte_snapshot_private_->copy();
    }
    timecode_utils::update_time(*copy, clock_);
    return copy;
}

void terrowin::set_fsk_snapshot(std::unique_ptr<timecode_snapshot> snapshot, std::int64_t reply_arrived_ticks)
{
    if (!snapshot) {
        return;
    }
    set_time_base(*snapshot, reply_arrived_ticks);
    {
        const std::lock_guard lock(data_lock_);
        fsk_snapshot_private_ = std::move(snapshot);
    }
    announce("fsk_snapshot");
}

void terrowin::set_smpte_snapshot(std::unique_ptr<smpte_timecode_snapshot> snapshot, std::int64_t reply_arrived_ticks)
{
    if (!snapshot) {
        return;
    }
    set_time_base(*snapshot, reply_arrived_ticks);
    {
        const std::lock_guard lock(data_lock_);
        smpte_snapshot_private_ = std::move(snapshot);
    }
    announce("smpte_snapshot");
}

void terrowin::rx(std::uint8_t b) { ciu_proto_.rx(b); }

void terrowin::rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces)
{
    if (interfaces == comms_constants::COMMS_INTERFACE_UNIT_COMMS) {
        ciu_unit_proto_.rx(payload);
        return;
    }
    dbg_log_.log("tiu_type_1: data from unknown interface: " + std::to_string(interfaces));
}

void terrowin::tx(std::vector<std::uint8_t> frame)
{
    if (serial_port* port = port_for_tx_.load()) {
        port->tx(frame);
    }
}

void terrowin::rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
                  std::span<const std::uint8_t> payload)
{
    if (&proto != &ciu_unit_proto_) {
        dbg_log_.log("terrowin: rx from a unit frame layer that is not this unit's");
        return;
    }
    ciu_unit_mux_.rx(reply, address, packet_type, id, payload);
}

void terrowin::tx(unit_protocol_mux& mux, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
                  std::span<const std::uint8_t> payload, bool /*urgent*/)
{
    if (&mux != &ciu_unit_mux_) {
        dbg_log_.log("terrowin: tx for a multiplexer that is not this unit's");
        return;
    }
    ciu_unit_proto_.tx(reply, address, packet_type, id, payload);
}

void terrowin::tx(unit_protocol& proto, std::vector<std::uint8_t> frame)
{
    if (&proto != &ciu_unit_proto_) {
        dbg_log_.log("terrowin: tx from a unit frame layer that is not this unit's");
        return;
    }
    ciu_proto_.tx(comms_constants::COMMS_INTERFACE_UNIT_COMMS, frame);
}

}  // namespace Skorvan::DataModels
