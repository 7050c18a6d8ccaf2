#pragma once

// A widget of a printed sheet that paints itself straight onto the printer's painter. The print
// document records the rest of the sheet as drawing commands and plays them onto the printer,
// which lays every text out twice (recorded, then played); a widget with much text (a report's
// grid) is left out of the recording and painted in its place afterwards, its texts laid out
// once, for the printer.
//
//     class report_grid_widget final : public QWidget, public printer_painted_widget {
//         void paintEvent(QPaintEvent*) override { if (!left_out()) { QPainter p(this); paint(p); } }
//         void paint_for_printer(QPainter& painter) override { paint(painter); }
//     };

class QPainter;

namespace Skorvan {

class printer_painted_widget {
public:
    virtual ~printer_painted_widget() = default;

    // Paints the widget in its own coordinates, in device-independent pixels, onto `painter`.
    virtual void paint_for_printer(QPainter& painter) = 0;

    // While left out, the widget's paint events paint nothing: the sheet is being recorded.
    void set_left_out(bool left_out) { left_out_ = left_out; }
    bool left_out() const { return left_out_; }

private:
    bool left_out_ = false;
};

}  // namespace Skorvan
