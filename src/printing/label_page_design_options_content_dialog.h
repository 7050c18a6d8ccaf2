#pragma once

// The label page designer's purpose chooser: one button per purpose; pressing one sets the result
// and closes the dialog, closing it otherwise leaves no purpose.

#include "model/label_page_design.h"
#include "platform/logic_dialog_service.h"

namespace Skorvan {

class label_page_design_options_content_dialog final : public logic_dialog {
public:
    label_page_design_options_content_dialog() = default;

    DataModels::label_page_purpose result() const { return result_; }

    void firing_unit_button_pressed() { result_ = DataModels::LABEL_PAGE_PURPOSE_FIRING_UNIT; }
    void material_position_button_pressed() { result_ = DataModels::LABEL_PAGE_PURPOSE_MATERIAL_POSITION; }
    void position_button_pressed() { result_ = DataModels::LABEL_PAGE_PURPOSE_POSITION; }
    void cue_wiring_button_pressed() { result_ = DataModels::LABEL_PAGE_PURPOSE_CUE_WIRING; }

    // The purpose buttons close the dialog through the view after setting the result; the
    // secondary button closes it with nothing chosen.
    bool button_pressed(logic_dialog_result) override { return true; }

private:
    DataModels::label_page_purpose result_ = DataModels::LABEL_PAGE_PURPOSE_NONE;
};

}  // namespace Skorvan
