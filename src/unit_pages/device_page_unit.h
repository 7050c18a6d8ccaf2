#pragma once

// What the part every device page shares asks of its unit. The four unit models spell these
// operations alike but share no base that has them all, so each page wraps its unit in
// device_page_unit_of<Model>.

#include "devices/comms_quality.h"
#include "devices/reprogram.h"
#include "devices/unit_log.h"
#include "model/bindable.h"
#include "platform/completion.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Skorvan {

class device_page_unit {
public:
    virtual ~device_page_unit() = default;

    virtual const bindable& model() const = 0;
    virtual completion<bool> status_update() = 0;
    virtual comms_quality_result comms_quality_get() const = 0;
    virtual std::int32_t comms_activity_indicator() const = 0;
    virtual std::uint16_t firmware_version() const = 0;
    virtual std::uint32_t serial_number() const = 0;
    virtual std::int32_t firmware_validate_image(std::span<const std::uint8_t> image) const = 0;
    // False, and nothing started, when the unit refuses (an update already runs, the unit is gone).
    virtual bool firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image) = 0;
    virtual void firmware_reprogram_cancel() = 0;
    virtual completion<void> retrieve_log(unit_log_retrieve_event_handler& handler) = 0;
    virtual void log_retrieval_cancel() = 0;
    virtual completion<bool> clear_log() = 0;
    // None until the unit's first status.
    virtual std::shared_ptr<unit_log> log() const = 0;
};

template <class Model>
class device_page_unit_of final : public device_page_unit {
public:
    explicit device_page_unit_of(std::shared_ptr<Model> unit) : unit_(std::move(unit)) {}

    const bindable& model() const override { return *unit_; }
    completion<bool> status_update() override { return unit_->status_update(); }
    comms_quality_result comms_quality_get() const override { return unit_->comms_quality_get(); }
    std::int32_t comms_activity_indicator() const override { return unit_->comms_activity_indicator(); }
    std::uint16_t firmware_version() const override { return unit_->firmware_version(); }
    std::uint32_t serial_number() const override { return unit_->serial_number(); }
    std::int32_t firmware_validate_image(std::span<const std::uint8_t> image) const override
    {
        return unit_->firmware_validate_image(image);
    }
    bool firmware_reprogram(reprogram_events& handler, std::vector<std::uint8_t> image) override
    {
        return unit_->firmware_reprogram(handler, std::move(image));
    }
    void firmware_reprogram_cancel() override { unit_->firmware_reprogram_cancel(); }
    completion<void> retrieve_log(unit_log_retrieve_event_handler& handler) override { return unit_->retrieve_log(handler); }
    void log_retrieval_cancel() override { unit_->log_retrieval_cancel(); }
    completion<bool> clear_log() override { return unit_->clear_log(); }
    std::shared_ptr<unit_log> log() const override { return unit_->log(); }

private:
    std::shared_ptr<Model> unit_;
};

}  // namespace Skorvan
