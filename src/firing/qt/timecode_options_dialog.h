#pragma once

#include "firing/timecode_options_dialog_state.h"
#include "platform/qt/qt_logic_dialog_service.h"

#include <array>
#include <cstdint>

class QPushButton;
class QRadioButton;

namespace Skorvan {

// The modal dialog in which the user picks the layout of a timecode audio export, drawn over its
// logic object. Accepted (the primary "Export" button) means export in get_mode(); rejected means
// cancel.
class timecode_options_dialog final : public logic_dialog_view {
public:
    explicit timecode_options_dialog(timecode_options_dialog_state& state, QWidget* parent = nullptr);

    timecode_options get_mode() const { return state_.get_mode(); }
    void clear_errors();

private:
    QRadioButton* add_choice(const timecode_options_dialog_state::choice& choice);
    void show_state();

    timecode_options_dialog_state& state_;
    std::array<QRadioButton*, 4> radio_buttons_{};
    QPushButton* primary_button_ = nullptr;
};

}  // namespace Skorvan
