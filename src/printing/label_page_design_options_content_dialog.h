#pragma once

// The label page designer's purpose chooser: one button per purpose; pressing one sets the result
// and closes the dialog, closing it otherwise leaves no purpose.

#include "model/label_page_design.h"
#include "platform/logic_dialog_service.h"

#include <array>

namespace Skorvan {

class label_page_design_options_content_dialog final : public logic_dialog {
public:
    static constexpr const char* title = "Label page purpose";
    static constexpr const char* instruction = "What are the labels of this page for?";
    static constexpr const char* secondary_button_text = "Cancel";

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

// One purpose button of the chooser: its name, the purpose it chooses (whose text is its caption)
// and its click handler.
struct label_page_purpose_button {
    const char* name;
    DataModels::label_page_purpose purpose;
    void (*pressed)(label_page_design_options_content_dialog& dialog);
};

// The chooser's four purpose buttons in the order they stand in the dialog.
inline constexpr std::array<label_page_purpose_button, 4> label_page_purpose_buttons{
    label_page_purpose_button{"firing_unit_button", DataModels::LABEL_PAGE_PURPOSE_FIRING_UNIT,
                              [](auto& d) { d.firing_unit_button_pressed(); }},
    label_page_purpose_button{"material_position_button", DataModels::LABEL_PAGE_PURPOSE_MATERIAL_POSITION,
                              [](auto& d) { d.material_position_button_pressed(); }},
    label_page_purpose_button{"position_button", DataModels::LABEL_PAGE_PURPOSE_POSITION,
                              [](auto& d) { d.position_button_pressed(); }},
    label_page_purpose_button{"cue_wiring_button", DataModels::LABEL_PAGE_PURPOSE_CUE_WIRING,
                              [](auto& d) { d.cue_wiring_button_pressed(); }},
};

}  // namespace Skorvan
