/*
 * Bytes from the port's reader pass through ciup_, which yields interface-unit frames, then
 * through up_, which yields unit packets, and the last rx overload turns a fitting status into a
 * verdict. That verdict and the time-out both go through complete, which posts to the UI thread,
 * where complete_on_ui lets the first one win.
 */
#include "devices/ciu_detector.h"

#include "model/debug_log.h"

namespace Skorvan {

ciu_detector::ciu_detector(const debug_log& dbg_log, ciu_detector_result_interface& cdri, serial_port_device_info port,
                           ui_dispatcher& dispatcher, waitable_time_source& clock)
    : dbg_log_(dbg_log), cdri_(cdri), serial_di_(std::move(port)), dispatcher_(dispatcher),
      ciup_(dbg_log, static_cast<ciu_protocol_rx_interface*>(this), nullptr),
      up_(dbg_log, static_cast<unit_protocol_rx_interface*>(this), nullptr), timeout_timer_(dispatcher.create_timer())
{
    timeout_timer_->start(detection_timeout, [this] { on_timeout(); });
    // The port is opened last: bytes may arrive on the reader thread from then on, and the parsers
    // must be ready.
    serial_port_rx_interface& receiver = *this;
    sp_ = std::make_unique<serial_port>(dbg_log_, receiver, serial_di_, clock);
}

ciu_detector::~ciu_detector()
{
    sp_.reset();  // joins the reader
    // Reset after the reader has ended, so no new post can follow; posts already queued find the
    // watch expired.
    alive_.reset();
}

void ciu_detector::rx(std::uint8_t b) { ciup_.rx(b); }

void ciu_detector::rx(std::span<const std::uint8_t> payload, std::uint16_t interfaces)
{
    // The unit's own traffic only, compared as a value: a mask that merely includes the bit is
    // another interface's frame.
    if (interfaces != comms_constants::COMMS_INTERFACE_UNIT_COMMS || payload.empty()) {
        return;
    }
    up_.rx(payload);
}

void ciu_detector::rx(unit_protocol&, bool reply, std::uint16_t, comms_packet_types packet_type, std::uint8_t id,
                      std::span<const std::uint8_t> payload)
{
    if (!reply || id != 0 || packet_type != COMMS_PACKET_TYPE_STATUS_GET || payload.size() < status_header_length) {
        return;
    }
    verdict heard;
    heard.unit_type = payload[0];
    heard.firmware_version = comms_constants::comms_data_read_u16be(payload, 1);
    heard.serial = comms_constants::comms_data_read_u32be(payload, 4);
    // The name is a fixed field, bytes 8 to 19, taken whole; any zero padding stays in the string.
    heard.name = std::string(payload.begin() + 8, payload.begin() + 20);
    complete(std::move(heard));
}

void ciu_detector::on_timeout()
{
    dbg_log_.log("ciu_detector: " + serial_di_.id + ": no interface unit status within " +
                 std::to_string(detection_timeout.count()) + " ms");
    complete(verdict{});
}

void ciu_detector::complete(verdict result)
{
    // A real report cannot look like the time-out: its type is one byte, 0 to 255, never -2.
    const bool from_timer = result.unit_type == detection_timed_out;
    if (!from_timer && report_posted_.exchange(true)) {
        return;  // a second status report: only the first can win
    }
    dispatcher_.post(ui_dispatcher::priority::normal, [this, alive = alive_watch_, result = std::move(result)]() mutable {
        if (alive.expired()) {
            return;
        }
        complete_on_ui(std::move(result));
    });
}

void ciu_detector::complete_on_ui(verdict result)
{
    if (detection_done_) {
        return;
    }
    detection_done_ = true;
    timeout_timer_->stop();
    // The port is stopped before the page is told, so the page can open it from the callback.
    sp_->stop();
    cdri_.detection_completed(serial_di_, result.unit_type, result.firmware_version, result.serial, std::move(result.name));
}

}  // namespace Skorvan
