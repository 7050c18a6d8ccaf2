#pragma once

#include "model/material_export_options.h"
#include "platform/logic_dialog_service.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Skorvan {

// The export dialog of the materials page: which fields of the exported copy are rewritten or
// blanked and which media travel with it. The controls hold what the user chose; the options are
// filled from them when the primary button is pressed, and the export reads them afterwards.
class material_export_settings_dialog final : public logic_dialog {
public:
    using options_type = DataModels::material_export_options;

    struct checkbox {
        std::string_view name;
        std::string_view label;
        bool options_type::*option;
    };
    struct text_box {
        std::string_view name;
        std::string_view label;
        std::string options_type::*option;
    };
    template <class Mode>
    struct radio_button {
        std::string_view name;
        std::string_view label;
        Mode mode;
    };
    using id_radio_button = radio_button<DataModels::stock_link_id_export_modes>;
    using media_radio_button = radio_button<DataModels::material_export_media_export_modes>;

    static const std::array<checkbox, 8> checkboxes;
    static const std::array<text_box, 2> text_boxes;
    static const std::array<id_radio_button, 4> id_radio_buttons;
    static const std::array<media_radio_button, 3> media_radio_buttons;

    material_export_settings_dialog();

    // The options the export reads, as filled by the primary button.
    const options_type& options() const { return options_; }

    // The user's acts on the controls, by name; false for a name the dialog does not have.
    // Ticking a radio button clears the others of its group.
    bool set_checked(std::string_view name, bool checked);
    bool is_checked(std::string_view name) const;
    bool set_text(std::string_view name, std::string text);
    const std::string& text(std::string_view name) const;

    bool button_pressed(logic_dialog_result button) override;

private:
    options_type options_;
    std::array<bool, checkboxes.size()> boxes_{};
    std::array<std::string, text_boxes.size()> texts_{};
    std::array<bool, id_radio_buttons.size()> id_radios_{true, false, false, false};
    std::array<bool, media_radio_buttons.size()> media_radios_{true, false, false};
};

}  // namespace Skorvan
