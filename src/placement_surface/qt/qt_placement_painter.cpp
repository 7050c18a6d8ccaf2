#include "placement_surface/qt/qt_placement_painter.h"

#include "placement_surface/qt/rounded_bar_sprites.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace Skorvan::PlacementSurface {

namespace {

// Text is shaped at this pixel size and scaled, so any fractional size draws exactly.
constexpr double text_reference_pixels = 64.0;

QColor to_qcolor(argb colour)
{
    return QColor::fromRgba(static_cast<QRgb>(colour));
}

QRectF to_qrect(const rect& r) { return QRectF(r.left, r.top, r.width, r.height); }

bool shows(argb colour) { return alpha_of(colour) != 0; }

// Radii too large for the box shrink together, as a border's do.
corner_radii fitted(corner_radii r, double width, double height)
{
    double factor = 1.0;
    const auto limit = [&](double length, double a, double b) {
        if (a + b > length && a + b > 0.0) {
            factor = std::min(factor, length / (a + b));
        }
    };
    limit(width, r.top_left, r.top_right);
    limit(width, r.bottom_left, r.bottom_right);
    limit(height, r.top_left, r.bottom_left);
    limit(height, r.top_right, r.bottom_right);
    const auto clean = [&](double v) { return std::max(0.0, v * factor); };
    return {clean(r.top_left), clean(r.top_right), clean(r.bottom_right), clean(r.bottom_left)};
}

QPainterPath rounded_path(const QRectF& box, corner_radii radii)
{
    radii = fitted(radii, box.width(), box.height());
    QPainterPath path;
    const double l = box.left();
    const double t = box.top();
    const double r = box.right();
    const double b = box.bottom();
    path.moveTo(l + radii.top_left, t);
    path.lineTo(r - radii.top_right, t);
    if (radii.top_right > 0.0) {
        path.arcTo(r - 2 * radii.top_right, t, 2 * radii.top_right, 2 * radii.top_right, 90.0, -90.0);
    }
    path.lineTo(r, b - radii.bottom_right);
    if (radii.bottom_right > 0.0) {
        path.arcTo(r - 2 * radii.bottom_right, b - 2 * radii.bottom_right, 2 * radii.bottom_right,
                   2 * radii.bottom_right, 0.0, -90.0);
    }
    path.lineTo(l + radii.bottom_left, b);
    if (radii.bottom_left > 0.0) {
        path.arcTo(l, b - 2 * radii.bottom_left, 2 * radii.bottom_left, 2 * radii.bottom_left, 270.0, -90.0);
    }
    path.lineTo(l, t + radii.top_left);
    if (radii.top_left > 0.0) {
        path.arcTo(l, t, 2 * radii.top_left, 2 * radii.top_left, 180.0, -90.0);
    }
    path.closeSubpath();
    return path;
}

bool uniform(corner_radii r)
{
    return r.top_left == r.top_right && r.top_left == r.bottom_right && r.top_left == r.bottom_left;
}

// Qt wants an even number of positive entries; the platform's patterns may be odd or hold zeros.
QList<qreal> qt_dash_pattern(const std::vector<double>& dashes)
{
    constexpr double smallest_entry = 1e-3;
    QList<qreal> pattern;
    bool any_gap = false;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        if (i % 2 == 1 && dashes[i] > 0.0) {
            any_gap = true;
        }
    }
    if (dashes.size() == 1 && dashes[0] > 0.0) {
        any_gap = true;  // an odd pattern repeats: its dash becomes the next gap
    }
    if (!any_gap) {
        return pattern;  // solid
    }
    const std::size_t count = dashes.size() % 2 == 0 ? dashes.size() : dashes.size() * 2;
    for (std::size_t i = 0; i < count; ++i) {
        pattern.push_back(std::max(smallest_entry, dashes[i % dashes.size()]));
    }
    return pattern;
}

QFont font_for(const text_look& look)
{
    QFont font(QString::fromStdString(look.font_family));
    font.setPixelSize(static_cast<int>(text_reference_pixels));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(look.font_weight, 1, 1000)));
    font.setStyle(look.font_style == 2 ? QFont::StyleItalic : look.font_style == 1 ? QFont::StyleOblique : QFont::StyleNormal);
    font.setUnderline((look.text_decorations & 1) != 0);
    font.setStrikeOut((look.text_decorations & 2) != 0);
    return font;
}

QTextOption text_option(const text_look& look)
{
    QTextOption option;
    switch (look.text_alignment) {
    case 0:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        option.setAlignment(Qt::AlignRight);
        break;
    case 3:
        option.setAlignment(Qt::AlignJustify);
        break;
    default:
        option.setAlignment(Qt::AlignLeft);
        break;
    }
    option.setWrapMode(look.text_wrapping == 2   ? QTextOption::WrapAtWordBoundaryOrAnywhere
                       : look.text_wrapping == 3 ? QTextOption::WordWrap
                                                 : QTextOption::NoWrap);
    return option;
}

// Pictures by file, read again only when the file changes.
const QImage& picture(const std::string& source)
{
    struct entry {
        QDateTime modified;
        QImage image;
    };
    static std::unordered_map<std::string, entry> pictures;
    const QString path = QString::fromStdString(source);
    const QDateTime modified = QFileInfo(path).lastModified();
    auto found = pictures.find(source);
    if (found == pictures.end() || found->second.modified != modified) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        found = pictures.insert_or_assign(source, entry{modified, reader.read()}).first;
    }
    return found->second.image;
}

}  // namespace

qt_placement_painter::qt_placement_painter(QPainter& painter) : painter_(painter)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

qt_placement_painter::~qt_placement_painter()
{
    while (open_layers_ > 0) {
        pop_layer();
    }
    painter_.restore();
}

void qt_placement_painter::push_layer(const std::optional<rect>& clip, double opacity)
{
    painter_.save();
    ++open_layers_;
    if (clip) {
        painter_.setClipRect(to_qrect(*clip), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    painter_.setOpacity(painter_.opacity() * std::clamp(opacity, 0.0, 1.0));
}

void qt_placement_painter::pop_layer()
{
    if (open_layers_ == 0) {
        return;
    }
    --open_layers_;
    painter_.restore();
}

void qt_placement_painter::paint_rectangle(const rect& bounds, const rectangle_look& look)
{
    const QRectF box = to_qrect(bounds);
    const thickness& t = look.border_thickness;
    const bool border = shows(look.border) && !t.is_zero();
    painter_.setPen(Qt::NoPen);
    if (!border && uniform(look.radii)) {
        const double r = std::min({look.radii.top_left, box.width() / 2.0, box.height() / 2.0});
        const QColor fill = to_qcolor(look.fill);
        painter_.setBrush(fill);
        if (r > 0.0) {
            if (!rounded_bar_sprites::for_this_thread().paint(painter_, box, r, fill)) {
                painter_.drawRoundedRect(box, r, r);
            }
        } else {
            painter_.drawRect(box);
        }
        return;
    }
    const QPainterPath outer = rounded_path(box, look.radii);
    const QRectF inner_box = box.adjusted(t.left, t.top, -t.right, -t.bottom);
    const bool has_inside = inner_box.width() > 0.0 && inner_box.height() > 0.0;
    const corner_radii inner_radii{std::max(0.0, look.radii.top_left - std::max(t.left, t.top)),
                                   std::max(0.0, look.radii.top_right - std::max(t.right, t.top)),
                                   std::max(0.0, look.radii.bottom_right - std::max(t.right, t.bottom)),
                                   std::max(0.0, look.radii.bottom_left - std::max(t.left, t.bottom))};
    const QPainterPath inner = has_inside ? rounded_path(inner_box, inner_radii) : QPainterPath();
    if (shows(look.fill) && has_inside) {
        painter_.fillPath(inner, to_qcolor(look.fill));
    }
    if (border) {
        QPainterPath ring = outer;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        painter_.fillPath(ring, to_qcolor(look.border));
    }
}

void qt_placement_painter::paint_ellipse(const rect& bounds, const ellipse_look& look)
{
    const double t = std::max(0.0, look.stroke_thickness);
    const bool outline = shows(look.stroke) && t > 0.0;
    // The outline lies inside the bounds, as a shape's stroke does.
    const QRectF box = outline ? to_qrect(bounds).adjusted(t / 2, t / 2, -t / 2, -t / 2) : to_qrect(bounds);
    if (outline) {
        QPen pen(to_qcolor(look.stroke));
        pen.setWidthF(t);
        painter_.setPen(pen);
    } else {
        painter_.setPen(Qt::NoPen);
    }
    painter_.setBrush(shows(look.fill) ? QBrush(to_qcolor(look.fill)) : QBrush(Qt::NoBrush));
    painter_.drawEllipse(box);
}

void qt_placement_painter::paint_line(point from, point to, const stroke_look& look)
{
    if (!(look.thickness > 0.0)) {
        return;
    }
    QPen pen(to_qcolor(look.colour));
    pen.setWidthF(look.thickness);
    pen.setCapStyle(Qt::FlatCap);
    if (const auto pattern = qt_dash_pattern(look.dashes); !pattern.isEmpty()) {
        pen.setDashPattern(pattern);
    }
    painter_.setPen(pen);
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void qt_placement_painter::paint_text(const rect& bounds, const std::string& text, const text_look& look)
{
    if (text.empty() || !(look.font_size > 0.0) || !std::isfinite(look.font_size)) {
        return;
    }
    const double scale = look.font_size / text_reference_pixels;
    const double box_width = bounds.width / scale;
    QTextLayout layout(QString::fromStdString(text), font_for(look));
    const QTextOption option = text_option(look);
    const bool wraps = option.wrapMode() != QTextOption::NoWrap;
    QTextOption layout_option = option;
    if (!wraps) {
        layout_option.setAlignment(Qt::AlignLeft);  // aligned below, by the line's own width
    }
    layout.setTextOption(layout_option);
    const bool fixed_lines = std::isfinite(look.line_height) && look.line_height > 0.0;
    const double line_step = fixed_lines ? look.line_height / scale : 0.0;
    double y = 0.0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wraps ? std::max(1.0, box_width) : 1e7);
        double x = 0.0;
        if (!wraps) {
            // A line that does not wrap is aligned by its own width inside the box.
            const double spare = box_width - line.naturalTextWidth();
            x = option.alignment() & Qt::AlignRight ? spare : option.alignment() & Qt::AlignHCenter ? spare / 2 : 0.0;
        }
        if (fixed_lines) {
            // The line's box is the line height, its text standing on the same share of it as
            // in the font's own line.
            const double share = line.ascent() / std::max(1e-9, line.height());
            line.setPosition(QPointF(x, y + line_step * share - line.ascent()));
            y += line_step;
        } else {
            line.setPosition(QPointF(x, y));
            y += line.height();
        }
    }
    layout.endLayout();
    painter_.save();
    painter_.translate(bounds.left, bounds.top);
    painter_.scale(scale, scale);
    painter_.setPen(to_qcolor(look.foreground));
    layout.draw(&painter_, QPointF(0, 0));
    painter_.restore();
}

void qt_placement_painter::paint_picture(const rect& bounds, const std::string& source)
{
    const QImage& image = picture(source);
    if (image.isNull() || !(bounds.width > 0.0) || !(bounds.height > 0.0)) {
        return;
    }
    const double scale = std::min(bounds.width / image.width(), bounds.height / image.height());
    const double width = image.width() * scale;
    const double height = image.height() * scale;
    const QRectF target(bounds.left + (bounds.width - width) / 2, bounds.top + (bounds.height - height) / 2, width,
                        height);
    painter_.drawImage(target, image);
}

void qt_placement_painter::paint_glyph(const rect& bounds, const glyph_look& look)
{
    if (!(bounds.width > 0.0) || !(bounds.height > 0.0)) {
        return;
    }
    QFont font(QString::fromStdString(look.font_family));
    font.setPixelSize(static_cast<int>(text_reference_pixels));
    const char32_t code_point = look.code_point;
    const QString glyph = QString::fromUcs4(&code_point, 1);
    const QFontMetricsF metrics(font);
    const double glyph_width = std::max(1.0, metrics.horizontalAdvance(glyph));
    const double glyph_height = std::max(1.0, metrics.height());
    const double scale = std::min(bounds.width / glyph_width, bounds.height / glyph_height);
    QPainterPath path;
    path.addText(QPointF(0, metrics.ascent()), font, glyph);
    painter_.save();
    painter_.translate(bounds.left + (bounds.width - glyph_width * scale) / 2,
                       bounds.top + (bounds.height - glyph_height * scale) / 2);
    painter_.scale(scale, scale);
    painter_.fillPath(path, to_qcolor(look.foreground));
    painter_.restore();
}

}  // namespace Skorvan::PlacementSurface
