#pragma once

// The calibration fields of one unit model: which text box holds which value of its record, in
// the order the fields are parsed when written (the serial number first). Reading a record fills
// every field; writing builds a record from the fields or names the first that does not parse.

#include "unit_pages/calibration_text.h"
#include "unit_pages/unit_page_controls.h"
#include "unit_pages/unit_page_view_interface.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Skorvan {

template <class Record>
class calibration_form {
public:
    struct field {
        std::string_view control;
        double& (*value)(Record& record);
    };

    // `fields` after the serial number, in parse order.
    explicit calibration_form(std::vector<field> fields) : fields_(std::move(fields)) {}

    void show(const Record& record, unit_page_view_interface& view) const
    {
        Record copy = record;
        view.set_text(unit_page_controls::calibrate_serial_number, std::to_string(copy.serial_number));
        for (const auto& f : fields_) {
            view.set_text(f.control, calibration_double_text(f.value(copy)));
        }
    }

    // The record, or the parser's message for the first field that does not parse. Values the
    // form does not hold keep the record's defaults.
    std::variant<Record, std::string> parse(const unit_page_view_interface& view) const
    {
        Record record{};
        const auto serial = parse_calibration_serial(view.field_text(unit_page_controls::calibrate_serial_number));
        if (!serial.value) {
            return serial.error;
        }
        record.serial_number = *serial.value;
        for (const auto& f : fields_) {
            const auto parsed = parse_calibration_double(view.field_text(f.control));
            if (!parsed.value) {
                return parsed.error;
            }
            f.value(record) = *parsed.value;
        }
        return record;
    }

private:
    std::vector<field> fields_;
};

}  // namespace Skorvan
