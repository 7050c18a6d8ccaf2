#pragma once

#include "devices/comms_quality.h"
#include "model/bindable.h"
#include "platform/completion.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace Skorvan::DataModels {

// The bindable base of both interface-unit models. It holds what every interface unit reports in
// the common status header and the activity indicator the device pages show as a lamp:
//   0 a request is under way, 1 the last request got an accepted answer, -1 it did not.
// Setters announce the property's own name only when the value changes, through announce():
// on the calling thread unless a model moves its announcements elsewhere (the timecode unit, whose
// replies land on pool threads, hands them to the UI thread so lists holding it stay UI-only).
// The header fields are written wherever a reply lands (often a pool thread) and read by the
// pages on the UI thread, so they are atomic; concurrent writers of one field must still be
// serialised by the unit if they care which announcement comes last.
class interface_unit : public bindable {
public:
    static constexpr std::uint32_t serial_number_unknown = 0xFFFFFFFF;
    static constexpr std::uint16_t firmware_version_unknown = 0xFFFF;

    interface_unit() = default;
    interface_unit(const interface_unit&) = delete;
    interface_unit& operator=(const interface_unit&) = delete;

    std::uint32_t serial_number() const { return serial_number_private_.load(); }
    void set_serial_number(std::uint32_t value) { set_unit_property(serial_number_private_, value, "serial_number"); }
    std::uint16_t firmware_version() const { return firmware_version_private_.load(); }
    void set_firmware_version(std::uint16_t value)
    {
        set_unit_property(firmware_version_private_, value, "firmware_version");
    }
    std::int32_t comms_activity_indicator() const { return comms_activity_indicator_private_.load(); }
    void set_comms_activity_indicator(std::int32_t value)
    {
        set_unit_property(comms_activity_indicator_private_, value, "comms_activity_indicator");
    }

    virtual comms_quality_result comms_quality_get() const = 0;
    // The display_name and arm_lock_state properties ("arm_lock_state" is announced on change).
    virtual std::string get_display_name() const = 0;
    // True when the unit permits arming; a unit without an arm lock always does.
    virtual bool get_arm_lock_state() const { return true; }
    virtual void set_arm_lock_state(bool value) = 0;
    // Polls the unit's status; true when it answered with a usable status.
    virtual completion<bool> status_update() = 0;
    // Ends the unit: it leaves what it joined and releases its port. Later calls do nothing.
    virtual void destroy() {}

protected:
    // Raises the change of one property; the base raises it at once, on the calling thread.
    virtual void announce(std::string_view name) { OnPropertyChanged(name); }

    // set_property of the unit models: stores `value` when it differs and announces it.
    template <class T, class U>
    bool set_unit_property(std::atomic<T>& field, U value, std::string_view name)
    {
        const T wanted = static_cast<T>(value);
        if (field.exchange(wanted) == wanted) {
            return false;
        }
        announce(name);
        return true;
    }

private:
    std::atomic<std::uint32_t> serial_number_private_{serial_number_unknown};
    std::atomic<std::int32_t> comms_activity_indicator_private_{0};
    std::atomic<std::uint16_t> firmware_version_private_{firmware_version_unknown};
};

}  // namespace Skorvan::DataModels
