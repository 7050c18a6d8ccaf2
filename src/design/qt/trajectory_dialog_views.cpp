/*
 * Shows two logic objects as Qt dialogs and passes the user's input back to them. Each view reads
 * its starting state from its logic while building its widgets, then attaches itself so that later
 * changes arrive as calls on the view; it detaches when the dialog finishes or, failing that, in
 * its destructor. In the trajectory dialog, edits and selections go to the logic's setters, and
 * refresh() brings marks, button and selection in line with the logic. The visualiser builds its
 * scene once and afterwards switches strokes on or off and replaces the time text.
 */
#include "design/qt/trajectory_dialog_views.h"

#include "materials/qt/colour_brush_qt.h"
#include "platform/qt/error_image.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListView>
#include <QPen>
#include <QPushButton>
#include <QStringListModel>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

namespace Skorvan {

namespace {

// Reads the bytes as UTF-8, matching toStdString() in the edit handlers, so text outside ASCII
// survives the way to the logic and back.
QString qt_text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* named_box(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

// The box owns the button and places it by role in the platform's order, so the order of calls
// need not be the order on screen. The box's accepted and rejected signals stay unconnected;
// callers connect each button's clicked.
QPushButton* add_button(QDialogButtonBox& box, const char* name, const char* text, QDialogButtonBox::ButtonRole role)
{
    auto* button = box.addButton(QString::fromUtf8(text), role);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// The logic hears of the view until the dialog finishes: its owner may let it go as soon as it
// learns how the dialog closed, before the view itself is deleted later.
template <class View, class Logic>
void attach_until_finished(View& view, Logic& logic, bool& attached)
{
    // From here on the logic may call the view, so the widgets those calls touch must exist
    // already.
    logic.set_view(&view);
    attached = true;
    // The view is the context object, so the connection ends before the captured flag, a member of
    // the view, could dangle. Clearing the flag tells the destructor to leave the logic alone.
    QObject::connect(&view, &QDialog::finished, &view, [&logic, &attached] {
        logic.set_view(nullptr);
        attached = false;
    });
}

// The material's colours along a stroke from left to right. A brush that spans its painted shape
// has nothing to span on a line (its box is flat), so the bands are laid out over the line itself.
QBrush stroke_brush(const DataModels::colour_brush& brush, double left, double right, double y)
{
    if (brush.brush_kind == DataModels::colour_brush::kind::solid) {
        return to_qbrush(brush);
    }
    // The end points are in the line item's own coordinates, so the bands turn with the stroke
    // when the item is rotated.
    QLinearGradient gradient(left, y, right, y);
    constexpr double hair = 1e-6;  // one stop per offset, so band edges stay hard
    double previous = -1.0;
    for (const auto& stop : brush.stops) {
        // Setting a colour at an offset already used would replace the earlier one. Stops at 0,
        // 0.5, 0.5 and 1 become 0, 0.5, 0.500001 and 1, which keeps both colours at the edge.
        // Starting previous at -1 leaves a first stop at 0 unmoved.
        const double offset = stop.offset <= previous ? std::min(1.0, previous + hair) : stop.offset;
        gradient.setColorAt(offset, to_qcolor(stop.argb));
        previous = offset;
    }
    return QBrush(gradient);
}

}  // namespace

void register_trajectory_dialog_views(qt_logic_dialog_service& dialogs)
{
    dialogs.register_view<trajectory_dialog, trajectory_dialog_qt_view>();
    dialogs.register_view<sequence_visualiser, sequence_visualiser_qt_view>();
}

trajectory_dialog_qt_view::trajectory_dialog_qt_view(trajectory_dialog& logic, QWidget* parent)
    : logic_dialog_view(logic, parent), logic_(logic)
{
    setWindowTitle(QString::fromUtf8(trajectory_dialog::title));
    auto* outer = new QVBoxLayout(this);
    QStringList names;
    for (const auto& name : logic_.position_names()) {
        names << qt_text(name);
    }
    names_ = new QStringListModel(names, this);
    positions_ = new QListView(this);
    positions_->setObjectName(QStringLiteral("positions_grid_view"));
    positions_->setViewMode(QListView::IconMode);
    positions_->setResizeMode(QListView::Adjust);
    positions_->setMovement(QListView::Static);
    positions_->setSpacing(6);
    positions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    positions_->setModel(names_);
    // Connected after setModel(), because that call gives the view a new selection model and a
    // connection to an earlier one would hear nothing.
    QObject::connect(positions_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         selection_changed(selected, deselected);
                     });
    outer->addWidget(positions_);

    auto* form = new QFormLayout;
    const auto box_row = [this, form](const char* label, QLineEdit* box, QLabel* mark) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(mark);
        form->addRow(QString::fromUtf8(label), row);
    };
    wind_speed_ = named_box("wind_speed_text_box", this);
    variance_ = named_box("variance_text_box", this);
    wind_speed_mark_ = make_error_image("wind_speed_err_image", this);
    variance_mark_ = make_error_image("variance_err_image", this);
    box_row(trajectory_dialog::wind_speed_label, wind_speed_, wind_speed_mark_);
    box_row(trajectory_dialog::variance_label, variance_, variance_mark_);
    wind_speed_->setText(qt_text(logic_.wind_speed_text()));
    variance_->setText(qt_text(logic_.variance_text()));
    // textEdited fires for typing but not for setText(), so filling the boxes from the logic does
    // not write back to it.
    QObject::connect(wind_speed_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { logic_.set_wind_speed_text(text.toStdString()); });
    QObject::connect(variance_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { logic_.set_variance_text(text.toStdString()); });
    outer->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    primary_ = add_button(*buttons, "primary_button", trajectory_dialog::primary_button_text,
                          QDialogButtonBox::AcceptRole);
    primary_->setDefault(true);
    auto* cancel = add_button(*buttons, "close_button", trajectory_dialog::close_button_text,
                              QDialogButtonBox::RejectRole);
    QObject::connect(primary_, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { press(logic_dialog_result::close); });
    outer->addWidget(buttons);
    resize(420, 320);

    // Attached last, then told that it is loaded: a notification during these calls runs
    // refresh(), which uses the marks, the primary button and the list.
    attach_until_finished(*this, logic_, attached_);
    logic_.page_loaded();
    logic_.positions_grid_view_loaded();
}

// Covers a view destroyed without having finished; after finished the flag is false and logic_ is
// not touched.
trajectory_dialog_qt_view::~trajectory_dialog_qt_view()
{
    if (attached_) {
        logic_.set_view(nullptr);
    }
}

void trajectory_dialog_qt_view::refresh()
{
    wind_speed_mark_->setVisible(logic_.wind_speed_error_shown());
    variance_mark_->setVisible(logic_.variance_error_shown());
    variance_mark_->setToolTip(qt_text(logic_.variance_error_text()));
    primary_->setEnabled(logic_.primary_enabled());
    show_selection();
}

void trajectory_dialog_qt_view::show_selection()
{
    // select() emits selectionChanged before it returns. The flag makes selection_changed() ignore
    // that echo, which would otherwise send the logic its own rows again.
    showing_selection_ = true;
    QItemSelection wanted;
    for (const std::size_t row : logic_.selected_rows()) {
        const QModelIndex index = names_->index(static_cast<int>(row));
        wanted.select(index, index);
    }
    positions_->selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    showing_selection_ = false;
}

void trajectory_dialog_qt_view::selection_changed(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (showing_selection_) {
        return;
    }
    // Edits the logic's list instead of reading the view's, which would lose the order of picking.
    // With rows 2, 0 held, deselecting 2 and selecting 1 gives 0, 1; a row already present is not
    // added twice.
    std::vector<std::size_t> rows = logic_.selected_rows();
    for (const QModelIndex& index : deselected.indexes()) {
        std::erase(rows, static_cast<std::size_t>(index.row()));
    }
    for (const QModelIndex& index : selected.indexes()) {
        const auto row = static_cast<std::size_t>(index.row());
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows.push_back(row);
        }
    }
    logic_.set_selected_rows(std::move(rows));
}

sequence_visualiser_qt_view::sequence_visualiser_qt_view(sequence_visualiser& logic, QWidget* parent)
    : logic_dialog_view(logic, parent), logic_(logic)
{
    setWindowTitle(qt_text(logic_.title()));
    auto* outer = new QVBoxLayout(this);
    scene_ = new QGraphicsScene(0.0, 0.0, sequence_visualiser::canvas_width, sequence_visualiser::canvas_height, this);
    scene_->setBackgroundBrush(QColor(0x20, 0x20, 0x28));
    canvas_ = new QGraphicsView(scene_, this);
    canvas_->setObjectName(QStringLiteral("visualise_canvas"));
    canvas_->setRenderHint(QPainter::Antialiasing);
    canvas_->setFixedSize(static_cast<int>(sequence_visualiser::canvas_width) + 4,
                          static_cast<int>(sequence_visualiser::canvas_height) + 4);
    canvas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(canvas_);
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("time_textblock"));
    time_->setText(qt_text(logic_.time_text()));
    outer->addWidget(time_);
    // Runs before the view is attached, so strokes_ is complete when the first visibility change
    // can arrive.
    build_scene();

    auto* buttons = new QDialogButtonBox(this);
    auto* play = add_button(*buttons, "primary_button", sequence_visualiser::primary_button_text,
                            QDialogButtonBox::AcceptRole);
    auto* close = add_button(*buttons, "secondary_button", sequence_visualiser::secondary_button_text,
                             QDialogButtonBox::RejectRole);
    QObject::connect(play, &QPushButton::clicked, this, [this] { press(logic_dialog_result::primary); });
    QObject::connect(close, &QPushButton::clicked, this, [this] { press(logic_dialog_result::secondary); });
    outer->addWidget(buttons);
    attach_until_finished(*this, logic_, attached_);
}

sequence_visualiser_qt_view::~sequence_visualiser_qt_view()
{
    if (attached_) {
        logic_.set_view(nullptr);
    }
}

void sequence_visualiser_qt_view::build_scene()
{
    for (const auto& label : logic_.labels()) {
        auto* text = scene_->addText(qt_text(label.text));
        text->setDefaultTextColor(Qt::white);
        // Centring needs a width to centre in; without one the text item is as wide as its text
        // and the alignment shows no effect.
        text->setTextWidth(label.width);
        QTextOption centred = text->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        text->document()->setDefaultTextOption(centred);
        text->setPos(label.left, label.top);
        text->setZValue(1.0);
    }
    for (const auto& stroke : logic_.cue_lines()) {
        // x2 is passed as the left end, so the brush's offset 0 lies at x2 and its offset 1 at x1.
        auto* line = scene_->addLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2,
                                     QPen(stroke_brush(stroke.brush, stroke.x2, stroke.x1, stroke.y1),
                                          sequence_visualiser::stroke_thickness));
        // Items rotate about their own origin, here the scene's corner. With this point a line
        // from (100, 50) to (60, 50) turned by 90 degrees keeps its first end and points up to
        // (100, 10).
        line->setTransformOriginPoint(stroke.x1, stroke.y1);
        line->setRotation(stroke.rotation);
        line->setZValue(0.0);
        line->setVisible(stroke.visible);
        // The position in strokes_ equals the position in cue_lines(), which
        // stroke_visibility_changed() relies on. The scene owns the items; these pointers do not.
        strokes_.push_back(line);
    }
}

// An index past the last stroke is ignored.
void sequence_visualiser_qt_view::stroke_visibility_changed(std::size_t index, bool visible)
{
    if (index < strokes_.size()) {
        strokes_[index]->setVisible(visible);
    }
}

void sequence_visualiser_qt_view::time_text_changed(const std::string& text) { time_->setText(qt_text(text)); }

}  // namespace Skorvan
