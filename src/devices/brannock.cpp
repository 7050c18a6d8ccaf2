// The link role of the control interface unit: construction, routing in both directions, the
// keep-awake traffic and destroy. The unit operations are in brannock_operations.cpp.
#include "devices/brannock.h"

#include "model/debug_log.h"

namespace Skorvan::DataModels {

namespace {

constexpr std::int32_t link_window_samples = 20;

}  // namespace

// The frame layers get this object as both receiver and transmitter, so every frame passes through
// the rx and tx overloads below, which pick the next layer.
brannock::brannock(const debug_log& dbg_log, serial_port_device_info port, unit_protocol_mux& firing_units_mux,
                   ui_dispatcher& dispatcher, waitable_time_source& clock)
    : dbg_log_(dbg_log), serial_di_(std::move(port)), dispatcher_(dispatcher), firing_units_mux_(firing_units_mux),
      ciu_proto_(dbg_log, this, this), ciu_unit_proto_(dbg_log, this, this), ciu_unit_mux_(dbg_log, clock),
      wireless_unit_proto_(dbg_log, this, this), ciu_extension_proto_(dbg_log, this, this),
      ciu_extension_mux_(dbg_log, clock), comms_quality_status_(dbg_log, link_window_samples),
      keep_awake_timer_(dispatcher.create_timer())
{
    // Every member exists before a multiplexer or the port can call in.
    sp_ = std::make_unique<serial_port>(dbg_log_, *this, serial_di_, clock);
    // Published before the unit joins the multiplexers, since they may transmit at once and tx
    // drops a frame while this pointer is null.
    port_for_tx_.store(sp_.get());
    firing_units_mux_.add_tx_interface(*this);
    ciu_unit_mux_.add_tx_interface(*this);
    ciu_extension_mux_.add_tx_interface(*this);
    keep_awake_timer_->start(keep_awake_send_interval, [this] { keep_awake_timer_tick(); });
}

brannock::~brannock()
{
    // Does nothing when the owner has already called destroy. The port is then released by hand
    // while the layers it feeds bytes into still exist.
    destroy();
    sp_.reset();
}

void brannock::destroy()
{
    // Makes a second call harmless: the owner may call destroy, and the destructor calls it again.
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    dbg_log_.log("brannock: destroy: " + serial_di_.id);
    if (log_cancellation_source_) {
        log_cancellation_source_->request_stop();
        // Emptying the source also makes log_retrieval_running report false.
        log_cancellation_source_.reset();
    }
    firmware_update_.end();
    keep_awake_timer_->stop();
    // The shared multiplexer is left but not stopped, because it belongs to the caller and serves
    // other units. The two private ones are stopped below.
    firing_units_mux_.remove_tx_interface(*this);
    ciu_unit_mux_.remove_tx_interface(*this);
    ciu_extension_mux_.remove_tx_interface(*this);
    // Waiting callers resume with a failure; the workers end before the port goes.
    ciu_unit_mux_.stop();
    ciu_extension_mux_.stop();
    // The port object outlives this call, as port_for_tx_ still points to it; the destructor frees
    // it.
    sp_->stop();
    // Dropping the only strong reference expires alive_watch_, so a post that is still queued
    // returns without touching the unit.
    alive_.reset();
}

// Received bytes climb from here: ciu_proto_ assembles them and hands payloads to the overload
// below, a unit frame layer decodes those, and the result reaches the multiplexer paired with that
// layer.
void brannock::rx(std::uint8_t b) { ciu_proto_.rx(b); }

void brannock::rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces)
{
    // The mask must equal one interface exactly; a payload marked with two interfaces at once
    // falls to the default and is only logged.
    switch (interfaces) {
    case comms_constants::COMMS_INTERFACE_UNIT_COMMS:
        ciu_unit_proto_.rx(payload);
        break;
    case comms_constants::COMMS_INTERFACE_WIRELESS:
        wireless_unit_proto_.rx(payload);
        break;
    case comms_constants::COMMS_INTERFACE_EXTENSION:
        // Extension data goes back out unchanged and is not given to ciu_extension_proto_.
        ciu_proto_.tx(comms_constants::COMMS_INTERFACE_EXTENSION, payload);
        break;
    default:
        dbg_log_.log("ciu_type_1: data from unknown interface: " + std::to_string(interfaces));
        break;
    }
}

void brannock::tx(std::vector<std::uint8_t> frame)
{
    if (serial_port* port = port_for_tx_.load()) {
        port->tx(frame);
    }
}

void brannock::rx(unit_protocol& proto, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
                  std::span<const std::uint8_t> payload)
{
    // The layer is recognised by its address, which tells apart three objects of the same type.
    // Replies from the radio relay go to the shared multiplexer, the others to this unit's own.
    if (&proto == &ciu_unit_proto_) {
        ciu_unit_mux_.rx(reply, address, packet_type, id, payload);
    } else if (&proto == &wireless_unit_proto_) {
        firing_units_mux_.rx(reply, address, packet_type, id, payload);
    } else if (&proto == &ciu_extension_proto_) {
        ciu_extension_mux_.rx(reply, address, packet_type, id, payload);
    } else {
        dbg_log_.log("brannock: rx from a unit frame layer that is not this unit's");
    }
}

void brannock::tx(unit_protocol_mux& mux, bool reply, std::uint16_t address, comms_packet_types packet_type, std::uint8_t id,
                  std::span<const std::uint8_t> payload, bool /*urgent*/)
{
    // The mirror of the rx routing: each multiplexer sends through its own frame layer, which
    // calls back into the tx overload that adds the interface mask.
    if (&mux == &ciu_unit_mux_) {
        ciu_unit_proto_.tx(reply, address, packet_type, id, payload);
    } else if (&mux == &firing_units_mux_) {
        wireless_unit_proto_.tx(reply, address, packet_type, id, payload);
    } else if (&mux == &ciu_extension_mux_) {
        ciu_extension_proto_.tx(reply, address, packet_type, id, payload);
    } else {
        dbg_log_.log("brannock: tx for a multiplexer that is not this unit's");
    }
}

std::uint16_t brannock::mask_of(const unit_protocol& proto) const
{
    if (&proto == &ciu_unit_proto_) {
        return comms_constants::COMMS_INTERFACE_UNIT_COMMS;
    }
    if (&proto == &wireless_unit_proto_) {
        return comms_constants::COMMS_INTERFACE_WIRELESS;
    }
    if (&proto == &ciu_extension_proto_) {
        return comms_constants::COMMS_INTERFACE_EXTENSION;
    }
    // Zero stands for a layer that isn't one of this unit's; the caller logs it and sends nothing.
    return 0;
}

void brannock::tx(unit_protocol& proto, std::vector<std::uint8_t> frame)
{
    const std::uint16_t mask = mask_of(proto);
    if (mask == 0) {
        dbg_log_.log("brannock: tx from a unit frame layer that is not this unit's");
        return;
    }
    ciu_proto_.tx(mask, frame);
    // Only relay traffic postpones the keep-awake frames; requests to the unit itself leave the
    // timer alone.
    if (mask != comms_constants::COMMS_INTERFACE_WIRELESS) {
        return;
    }
    // Radio traffic keeps the relay awake by itself: hold the keep-awake frames off for a minute.
    dispatcher_.post(ui_dispatcher::priority::normal, [this, alive = alive_watch_] {
        // Runs later on the UI thread, where the timer lives, so the unit may have been destroyed
        // since the post. The weak pointer is checked before any member is used.
        if (alive.expired()) {
            return;
        }
        keep_awake_timer_->start(keep_awake_active_interval, [this] { keep_awake_timer_tick(); });
    });
}

void brannock::keep_awake_timer_tick()
{
    // Sets the short interval again, since the tick may have ended a one-minute hold: after a
    // radio frame at 0 s, ticks come at about 60 s, 60.25 s, 60.5 s and so on.
    keep_awake_timer_->start(keep_awake_send_interval, [this] { keep_awake_timer_tick(); });
    // Sent straight through ciu_proto_, past the wireless frame layer. Going through that layer
    // would reach the tx overload above and hold the next keep-awake frame off for a minute.
    ciu_proto_.tx(comms_constants::COMMS_INTERFACE_WIRELESS, keep_awake_payload);
}

}  // namespace Skorvan::DataModels
