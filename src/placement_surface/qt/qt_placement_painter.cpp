#include "placement_surface/qt/qt_placement_painter.h"


#include "placement_surface/qt/rounded_bar_sprites.h"
#include "placement_surface/qt/shape_sprites.h"
#include "platform/qt/qt_picture_reader.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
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

// Kinds of shape kept as sprites.
constexpr std::int64_t bordered_rectangle_sprite = 2;
constexpr std::int64_t ellipse_sprite = 3;
constexpr std::int64_t line_sprite = 4;
constexpr std::int64_t glyph_sprite = 5;
constexpr std::int64_t text_sprite = 6;

// The look of the shape in hand, in one list kept from shape to shape: a frame looks up
// thousands of sprites, and a list made for each cost more than the look-up.
shape_sprites::look& sprite_look_of(std::initializer_list<std::int64_t> parts)
{
    thread_local shape_sprites::look look;
    look.assign(parts);
    return look;
}

// A rectangle with a border or corners of their own: the fill inside the border, the border as
// the ring between the outer and inner edges.
void draw_bordered_rectangle(QPainter& painter, const QRectF& box, const rectangle_look& look)
{
    const thickness& t = look.border_thickness;
    const QPainterPath outer = rounded_path(box, look.radii);
    const QRectF inner_box = box.adjusted(t.left, t.top, -t.right, -t.bottom);
    const bool has_inside = inner_box.width() > 0.0 && inner_box.height() > 0.0;
    const corner_radii inner_radii{std::max(0.0, look.radii.top_left - std::max(t.left, t.top)),
                                   std::max(0.0, look.radii.top_right - std::max(t.right, t.top)),
                                   std::max(0.0, look.radii.bottom_right - std::max(t.right, t.bottom)),
                                   std::max(0.0, look.radii.bottom_left - std::max(t.left, t.bottom))};
    const QPainterPath inner = has_inside ? rounded_path(inner_box, inner_radii) : QPainterPath();
    if (shows(look.fill) && has_inside) {
        painter.fillPath(inner, to_qcolor(look.fill));
    }
    if (shows(look.border) && !t.is_zero()) {
        QPainterPath ring = outer;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, to_qcolor(look.border));
    }
}

void draw_ellipse(QPainter& painter, const QRectF& bounds, const ellipse_look& look)
{
    const double t = std::max(0.0, look.stroke_thickness);
    const bool outline = shows(look.stroke) && t > 0.0;
    // The outline lies inside the bounds, as a shape's stroke does.
    const QRectF box = outline ? bounds.adjusted(t / 2, t / 2, -t / 2, -t / 2) : bounds;
    if (outline) {
        QPen pen(to_qcolor(look.stroke));
        pen.setWidthF(t);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(shows(look.fill) ? QBrush(to_qcolor(look.fill)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(box);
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

// A picture as read from its file, and a copy at the size it was last painted on screen.
struct picture_entry {
    QDateTime modified;
    QImage image;
    QImage at_view_scale;
    // The size a copy is being made at in the background; empty while none is.
    QSize rescaling_to;
};

// The text laid out at the reference size in a box `box_width` wide, `line_step` apart (0: the
// font's own lines).
std::unique_ptr<QTextLayout> lay_out_text(const std::string& text, const text_look& look, double box_width,
                                          double line_step)
{
    auto layout = std::make_unique<QTextLayout>(QString::fromStdString(text), font_for(look));
    const QTextOption option = text_option(look);
    const bool wraps = option.wrapMode() != QTextOption::NoWrap;
    QTextOption layout_option = option;
    if (!wraps) {
        layout_option.setAlignment(Qt::AlignLeft);  // aligned below, by the line's own width
    }
    layout->setTextOption(layout_option);
    layout->setCacheEnabled(true);
    double y = 0.0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(wraps ? std::max(1.0, box_width) : 1e7);
        double x = 0.0;
        if (!wraps) {
            // A line that does not wrap is aligned by its own width inside the box.
            const double spare = box_width - line.naturalTextWidth();
            x = option.alignment() & Qt::AlignRight ? spare : option.alignment() & Qt::AlignHCenter ? spare / 2 : 0.0;
        }
        if (line_step > 0.0) {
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
    layout->endLayout();
    return layout;
}

// A text laid out at the reference size, the part of it that ink may reach, and what it was
// laid out from.
struct laid_out {
    std::unique_ptr<QTextLayout> layout;
    QRectF extent;
    std::string key;
};

// Laying text out costs more than drawing it, and a frame shows the same texts as the last one:
// layouts are kept until the text, its look or its box changes.
const laid_out& laid_out_text(const std::string& text, const text_look& look, double box_width, double line_step)
{
    constexpr std::size_t most_kept = 4096;
    // Room around the lines' natural text for slanted and antialiased glyph edges.
    constexpr double ink_margin = text_reference_pixels / 4.0;
    thread_local std::unordered_map<std::string, laid_out> layouts;
    // The key is made in one string kept from text to text, and copied only for a new layout.
    thread_local std::string key;
    key.assign(text);
    key.push_back('\0');
    key += look.font_family;
    for (const std::int64_t part :
         {std::int64_t{look.font_weight}, std::int64_t{look.font_style}, std::int64_t{look.text_decorations},
          std::int64_t{look.text_alignment}, std::int64_t{look.text_wrapping}, shape_sprites::exact(box_width),
          shape_sprites::exact(line_step)}) {
        key.append(reinterpret_cast<const char*>(&part), sizeof part);
    }
    if (const auto found = layouts.find(key); found != layouts.end()) {
        return found->second;
    }
    if (layouts.size() >= most_kept) {
        layouts.clear();
    }
    laid_out made{lay_out_text(text, look, box_width, line_step), {}, key};
    for (int i = 0; i < made.layout->lineCount(); ++i) {
        made.extent = made.extent.united(made.layout->lineAt(i).naturalTextRect());
    }
    made.extent.adjust(-ink_margin, -ink_margin, ink_margin, ink_margin);
    return layouts.emplace(key, std::move(made)).first->second;
}

// A glyph scaled to fit its box, keeping its proportions, centred.
void draw_glyph(QPainter& painter, const QRectF& bounds, const glyph_look& look)
{
    QFont font(QString::fromStdString(look.font_family));
    font.setPixelSize(static_cast<int>(text_reference_pixels));
    const char32_t code_point = look.code_point;
    const QString glyph = QString::fromUcs4(&code_point, 1);
    const QFontMetricsF metrics(font);
    const double glyph_width = std::max(1.0, metrics.horizontalAdvance(glyph));
    const double glyph_height = std::max(1.0, metrics.height());
    const double scale = std::min(bounds.width() / glyph_width, bounds.height() / glyph_height);
    QPainterPath path;
    path.addText(QPointF(0, metrics.ascent()), font, glyph);
    painter.save();
    painter.translate(bounds.left() + (bounds.width() - glyph_width * scale) / 2,
                      bounds.top() + (bounds.height() - glyph_height * scale) / 2);
    painter.scale(scale, scale);
    painter.fillPath(path, to_qcolor(look.foreground));
    painter.restore();
}

// Pictures by file, for the rest of the run; used on the UI thread only.
std::unordered_map<std::string, picture_entry>& picture_cache()
{
    static std::unordered_map<std::string, picture_entry> pictures;
    return pictures;
}

// The picture of a file, read again only when the file changes.
picture_entry& picture(const std::string& source)
{
    auto& pictures = picture_cache();
    const QString path = QString::fromStdString(source);
    const QDateTime modified = QFileInfo(path).lastModified();
    auto found = pictures.find(source);
    if (found == pictures.end() || found->second.modified != modified) {
        found = pictures.insert_or_assign(source, picture_entry{modified, read_picture_file(std::filesystem::path(source)), {}, {}})
                    .first;
    }
    return found->second;
}

// A picture's copy at the view's scale, kept with an alpha channel even when the picture has none:
// a copy without one is drawn stretched, while the next copy is made, at half the speed of one
// with it, and once in place it shows the same pixels either way.
QImage copy_at_view_scale(const QImage& picture, const QSize& size)
{
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The copy made in the background reaches its picture on the UI thread, unless the file changed
// meanwhile; the frame asked for then shows it.
void rescaled_copy_arrived(const std::string& source, qint64 original_key, QImage copy,
                           const std::function<void()>& repaint)
{
    auto& pictures = picture_cache();
    const auto found = pictures.find(source);
    if (found == pictures.end() || found->second.image.cacheKey() != original_key) {
        return;
    }
    found->second.rescaling_to = QSize();
    found->second.at_view_scale = std::move(copy);
    if (repaint) {
        repaint();
    }
}

// Copies reach the UI thread through the application's event queue while the application lives;
// it closes the way in as it goes, so a copy finished at exit is dropped.
std::mutex handover_mutex;  // guards handover_open against the application's end
bool handover_open = false;

void close_handover()
{
    const std::lock_guard lock(handover_mutex);
    handover_open = false;
}

// On the UI thread, once the application exists.
void open_handover()
{
    const std::lock_guard lock(handover_mutex);
    if (!handover_open && QCoreApplication::instance() != nullptr) {
        handover_open = true;
        qAddPostRoutine(close_handover);
    }
}

// Makes the copy a frame found missing, at the size its picture waits for.
void start_rescaling(const std::string& source, const picture_rescaling& rescaling)
{
    auto& pictures = picture_cache();
    const auto found = pictures.find(source);
    if (found == pictures.end() || found->second.rescaling_to.isEmpty()) {
        return;
    }
    open_handover();
    rescaling.background.execute([source, original = found->second.image, size = found->second.rescaling_to,
                                  repaint = rescaling.repaint] {
        QImage copy = copy_at_view_scale(original, size);
        const std::lock_guard lock(handover_mutex);
        if (!handover_open) {
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [source, key = original.cacheKey(), copy = std::move(copy), repaint]() mutable {
                rescaled_copy_arrived(source, key, std::move(copy), repaint);
            },
            Qt::QueuedConnection);
    });
}

// The painter's offset from device pixels when it paints straight onto a raster device (a widget,
// an image); none when it scales, rotates or records vectors (a printer, a PDF page).
std::optional<QPointF> raster_offset(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || transform.type() > QTransform::TxTranslate) {
        return std::nullopt;
    }
    return QPointF(transform.dx(), transform.dy());
}

}  // namespace

qt_placement_painter::qt_placement_painter(QPainter& painter, const picture_rescaling* rescaling)
    : painter_(painter), rescaling_(rescaling)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

qt_placement_painter::~qt_placement_painter()
{
    while (!clips_.empty()) {
        pop_layer();
    }
    painter_.restore();
    for (const std::string& source : copies_due_) {
        start_rescaling(source, *rescaling_);
    }
}

QRectF qt_placement_painter::recorded_clip(const QRectF& clip) const
{
    const QPaintEngine* engine = painter_.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Picture) {
        return clip;
    }
    // A widget rendered into a picture recording (the printed page) is placed there by an offset.
    // The recording keeps the first clip already moved by it and moves it again when played back,
    // so that clip is moved back once here; clips set while one is in force are kept as given.
    const QPointF offset = painter_.deviceTransform().map(QPointF(0, 0)) - painter_.transform().map(QPointF(0, 0));
    return clip.translated(-offset);
}

void qt_placement_painter::push_layer(const std::optional<rect>& clip, double opacity)
{
    painter_.save();
    std::optional<QRectF> inside = clips_.empty() ? std::nullopt : clips_.back();
    if (clip) {
        // The layers' clips are intersected here and replace the painter's: a picture recording
        // (the printed page) plays intersected clips back in the wrong place.
        inside = inside ? inside->intersected(to_qrect(*clip)) : to_qrect(*clip);
        painter_.setClipRect(clips_.empty() ? recorded_clip(*inside) : *inside, Qt::ReplaceClip);
    }
    clips_.push_back(inside);
    painter_.setOpacity(painter_.opacity() * std::clamp(opacity, 0.0, 1.0));
}

void qt_placement_painter::pop_layer()
{
    if (clips_.empty()) {
        return;
    }
    clips_.pop_back();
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
    const shape_sprites::look& sprite_look = sprite_look_of({bordered_rectangle_sprite,
                                                            static_cast<std::int64_t>(look.fill),
                                                            static_cast<std::int64_t>(look.border),
                                                            shape_sprites::exact(t.left),
                                                            shape_sprites::exact(t.top),
                                                            shape_sprites::exact(t.right),
                                                            shape_sprites::exact(t.bottom),
                                                            shape_sprites::exact(look.radii.top_left),
                                                            shape_sprites::exact(look.radii.top_right),
                                                            shape_sprites::exact(look.radii.bottom_right),
                                                            shape_sprites::exact(look.radii.bottom_left)});
    const auto draw = [&look](QPainter& painter, const QRectF& area) { draw_bordered_rectangle(painter, area, look); };
    if (!shape_sprites::for_this_thread().paint(painter_, box, sprite_look, draw)) {
        draw(painter_, box);
    }
}

void qt_placement_painter::paint_ellipse(const rect& bounds, const ellipse_look& look)
{
    const shape_sprites::look& sprite_look = sprite_look_of(
        {ellipse_sprite, static_cast<std::int64_t>(look.fill), static_cast<std::int64_t>(look.stroke),
         shape_sprites::exact(look.stroke_thickness)});
    const auto draw = [&look](QPainter& painter, const QRectF& area) { draw_ellipse(painter, area, look); };
    if (!shape_sprites::for_this_thread().paint(painter_, to_qrect(bounds), sprite_look, draw)) {
        draw(painter_, to_qrect(bounds));
    }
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
    // The sprite's box holds the stroke whichever way the line runs; the look tells the corner
    // the line starts from.
    const QPointF start(from.x, from.y);
    const QPointF end(to.x, to.y);
    const double reach = look.thickness / 2.0 + 1.0;
    const QRectF box = QRectF(start, end).normalized().adjusted(-reach, -reach, reach, reach);
    const bool starts_right = start.x() > end.x();
    const bool starts_below = start.y() > end.y();
    shape_sprites::look& sprite_look = sprite_look_of({line_sprite, static_cast<std::int64_t>(look.colour),
                                                       shape_sprites::exact(look.thickness), starts_right ? 1 : 0,
                                                       starts_below ? 1 : 0});
    for (const double dash : look.dashes) {
        sprite_look.push_back(shape_sprites::exact(dash));
    }
    const auto draw = [&](QPainter& painter, const QRectF& area) {
        const QPointF first(starts_right ? area.right() - reach : area.left() + reach,
                            starts_below ? area.bottom() - reach : area.top() + reach);
        const QPointF last(starts_right ? area.left() + reach : area.right() - reach,
                           starts_below ? area.top() + reach : area.bottom() - reach);
        painter.setPen(pen);
        painter.drawLine(first, last);
    };
    if (!shape_sprites::for_this_thread().paint(painter_, box, sprite_look, draw)) {
        painter_.setPen(pen);
        painter_.drawLine(start, end);
    }
}

void qt_placement_painter::paint_text(const rect& bounds, const std::string& text, const text_look& look)
{
    if (text.empty() || !(look.font_size > 0.0) || !std::isfinite(look.font_size)) {
        return;
    }
    const double scale = look.font_size / text_reference_pixels;
    const bool fixed_lines = std::isfinite(look.line_height) && look.line_height > 0.0;
    const laid_out& laid = laid_out_text(text, look, bounds.width / scale, fixed_lines ? look.line_height / scale : 0.0);
    // The sprite holds the text's box and wherever its ink reaches beyond it.
    const QRectF box = to_qrect(bounds);
    const QRectF ink(box.left() + laid.extent.left() * scale, box.top() + laid.extent.top() * scale,
                     laid.extent.width() * scale, laid.extent.height() * scale);
    const QRectF area = box.united(ink);
    const QPointF box_in_area = box.topLeft() - area.topLeft();
    const QColor foreground = to_qcolor(look.foreground);
    const auto draw = [&](QPainter& painter, const QRectF& at) {
        painter.save();
        painter.translate(at.topLeft() + box_in_area);
        painter.scale(scale, scale);
        painter.setPen(foreground);
        laid.layout->draw(&painter, QPointF(0, 0));
        painter.restore();
    };
    shape_sprites::look& sprite_look =
        sprite_look_of({text_sprite, static_cast<std::int64_t>(look.foreground), shape_sprites::exact(scale),
                        shape_sprites::exact(box_in_area.x()), shape_sprites::exact(box_in_area.y())});
    shape_sprites::append_text(sprite_look, laid.key);
    if (!shape_sprites::for_this_thread().paint(painter_, area, sprite_look, draw)) {
        draw(painter_, area);
    }
}

void qt_placement_painter::paint_picture(const rect& bounds, const std::string& source)
{
    picture_entry& entry = picture(source);
    const QImage& image = entry.image;
    if (image.isNull() || !(bounds.width > 0.0) || !(bounds.height > 0.0)) {
        return;
    }
    const double scale = std::min(bounds.width / image.width(), bounds.height / image.height());
    const double width = image.width() * scale;
    const double height = image.height() * scale;
    const QRectF target(bounds.left + (bounds.width - width) / 2, bounds.top + (bounds.height - height) / 2, width,
                        height);
    // On screen a large picture (the site's background) is copied from a version at the view's
    // scale, made again only when the scale or the picture changes; scaling the whole picture at
    // every frame costs more than a frame. Printers get the picture itself, at full resolution.
    const QSize on_screen(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    const auto offset = raster_offset(painter_);
    if (!offset || on_screen.isEmpty() || on_screen.width() >= image.width() || on_screen.height() >= image.height()) {
        painter_.drawImage(target, image);
        return;
    }
    const QPointF device_corner = target.topLeft() + *offset;
    const QPointF corner = QPointF(std::round(device_corner.x()), std::round(device_corner.y())) - *offset;
    if (entry.at_view_scale.size() != on_screen) {
        if (rescaling_ == nullptr || entry.at_view_scale.isNull()) {
            entry.at_view_scale = copy_at_view_scale(image, on_screen);
        } else {
            // A zoom step: the last copy stretched holds the frame until the new one is made.
            // One copy at a time per picture, started once the frame is painted so the two do
            // not share the processor; a zoom that moves on meanwhile gets its copy from the
            // frame that shows this one.
            if (entry.rescaling_to.isEmpty()) {
                entry.rescaling_to = on_screen;
                copies_due_.push_back(source);
            }
            // Unfiltered: smoothing a whole screen of it would cost the frame it saves.
            painter_.save();
            painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter_.drawImage(QRectF(corner, QSizeF(on_screen)), entry.at_view_scale);
            painter_.restore();
            return;
        }
    }
    painter_.drawImage(corner, entry.at_view_scale);
}

void qt_placement_painter::paint_glyph(const rect& bounds, const glyph_look& look)
{
    if (!(bounds.width > 0.0) || !(bounds.height > 0.0)) {
        return;
    }
    const shape_sprites::look& sprite_look =
        sprite_look_of({glyph_sprite, static_cast<std::int64_t>(look.foreground), static_cast<std::int64_t>(look.code_point),
                        static_cast<std::int64_t>(std::hash<std::string>{}(look.font_family))});
    const auto draw = [&look](QPainter& painter, const QRectF& area) { draw_glyph(painter, area, look); };
    if (!shape_sprites::for_this_thread().paint(painter_, to_qrect(bounds), sprite_look, draw)) {
        draw(painter_, to_qrect(bounds));
    }
}

}  // namespace Skorvan::PlacementSurface
