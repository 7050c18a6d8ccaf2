#pragma once

#include "model/colour_brush.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cstdint>

namespace Skorvan {

inline QColor to_qcolor(std::uint32_t argb)
{
    return QColor::fromRgba(argb);
}

// A core brush as a Qt brush; a gradient spans its painted rectangle from left to right.
inline QBrush to_qbrush(const DataModels::colour_brush& brush)
{
    if (brush.brush_kind == DataModels::colour_brush::kind::solid) {
        return QBrush(to_qcolor(brush.solid_argb));
    }
    QLinearGradient gradient(0.0, 0.0, 1.0, 0.0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    // Qt keeps one stop per offset, so a band's start sits a hair right of the previous band's
    // end, which keeps the edge between them hard.
    constexpr double hair = 1e-6;
    double previous = -1.0;
    for (const auto& stop : brush.stops) {
        const double offset = stop.offset <= previous ? std::min(1.0, previous + hair) : stop.offset;
        gradient.setColorAt(offset, to_qcolor(stop.argb));
        previous = offset;
    }
    return QBrush(gradient);
}

}  // namespace Skorvan
