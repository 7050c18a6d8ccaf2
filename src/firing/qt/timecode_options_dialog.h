#pragma once

#include "firing/timecode_options_dialog_state.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;
class QRadioButton;

namespace Skorvan {

// The modal dialog in which the user picks the layout of a timecode audio export. Accepted
// (the primary "Export" button) means export in get_mode(); rejected means cancel.
class timecode_options_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit timecode_options_dialog(std::int32_t show_audio_channels, QWidget* parent = nullptr);

    timecode_options get_mode() const { return state_.get_mode(); }
    void clear_errors();

private:
    QRadioButton* add_choice(const timecode_options_dialog_state::choice& choice);
    void show_state();

    timecode_options_dialog_state state_;
    std::array<QRadioButton*, 4> radio_buttons_{};
    QPushButton* primary_button_ = nullptr;
};

}  // namespace Skorvan
