#pragma once

// Installing a built schedule on its firing unit while arming (after the unit's schedules were
// cleared): the unit's cue safety groups are set from the schedule, the operator is asked once,
// before the first part, whether to go on when the unit cannot run some of its switch cues, and
// the parts go up one by one. Each part is a SCHEDULE_ADD through the unit's send_packet (reply,
// 500 ms, 3 attempts); when it fails the operator chooses:
//
//     "Retry"   the same part again, byte for byte
//     "Abort"   arming stops: the result is false
//     "Ignore"  (or closing the dialog) the part is dropped and the upload goes on
//
//     const bool go_on = co_await firing_unit_schedule_install(unit, schedule, dialogs, ui);
//
// Both dialogs go through the content dialog service; every continuation, after a unit request
// or a dialog, runs through `ui` (the UI thread). The unit is held for as long as the upload runs.

#include "firing/firing_unit_schedule.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Skorvan {

class ui_dispatcher;

namespace DataModels {
class firing_unit;
}

inline constexpr std::int32_t schedule_upload_timeout_ms = 500;
inline constexpr std::int32_t schedule_upload_attempts = 3;

// "Firing code upload." dialogs; `unit_address` is 0-based and shown 1-based.
content_dialog_request schedule_upload_failed_dialog(std::uint16_t unit_address);
content_dialog_request switch_operations_unsupported_dialog(std::uint16_t unit_address);

// Uploads one part; true to go on, false to abort arming.
completion<bool> firing_unit_schedule_upload(std::shared_ptr<DataModels::firing_unit> unit, std::vector<std::uint8_t> part,
                                             content_dialog_service& dialogs, ui_dispatcher& ui);

// Sets the unit's cue safety groups and uploads every part; false when the operator aborted.
// A schedule built for another unit address is refused with std::invalid_argument.
completion<bool> firing_unit_schedule_install(std::shared_ptr<DataModels::firing_unit> unit,
                                              firing_unit_schedule schedule, content_dialog_service& dialogs,
                                              ui_dispatcher& ui);

}  // namespace Skorvan
