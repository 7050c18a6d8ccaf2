#pragma once

// A pin-board tile's lamp: a bar above its cue button, filled with the colour the tile's logic
// gives it (red FIRE, yellow ON, black OFF) and drawn by itself, so no style or palette can hide
// it. An unlit lamp shows only its outline, so a crew sees where a lamp will light.

#include <QWidget>

#include <cstdint>

namespace Skorvan {

class cue_lamp final : public QWidget {
public:
    static constexpr int lamp_width = 28;
    static constexpr int lamp_height = 10;

    explicit cue_lamp(QWidget* parent);

    void set_colour(std::uint32_t argb);
    std::uint32_t colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t colour_ = 0;  // transparent: unlit
};

}  // namespace Skorvan
