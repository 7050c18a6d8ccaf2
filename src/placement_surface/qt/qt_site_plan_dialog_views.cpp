/*
 * Builds the Qt widgets of the site-plan setup dialogs and keeps them in step with the logic
 * objects behind them. User input goes out through signals connected in own_controls, and state
 * comes back in refresh_own, which reads the logic and sets the widgets. Setting a widget can
 * itself emit a signal, so a control either listens to a signal that program changes do not cause,
 * or hands the logic back the value it has just given. Lists exchange row numbers with the logic,
 * so their items must stay in the logic's order.
 */
#include "placement_surface/qt/qt_site_plan_dialog_views.h"

#include "placement_surface/stroke_style.h"
#include "platform/qt/qt_picture_reader.h"

#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Skorvan {

namespace {

template <class Logic, class View>
void add_view(qt_logic_dialog_service& dialogs)
{
    dialogs.register_view<Logic, View>();
}

// The parent widget owns the button and deletes it, so callers need not keep the pointer.
QPushButton* named_button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// Rows of a list selected as the logic says; none clears the selection.
void select_row(QListWidget* list, const std::optional<std::size_t>& row)
{
    // Qt uses row -1 for "no current item".
    const int wanted = row ? static_cast<int>(*row) : -1;
    // Changing the row emits itemSelectionChanged, which sends the same row back to the logic; the
    // check keeps a refresh that changes nothing quiet.
    if (list->currentRow() != wanted) {
        list->setCurrentRow(wanted);
    }
    // Qt keeps the current row and the selection apart, and selected_row reads the selection, so
    // that has to be emptied as well.
    if (!row) {
        list->clearSelection();
    }
}

// Reads the selection, not the current row, so a list with nothing selected gives no value even if
// a row has the focus. The lists here keep Qt's default single selection, so the first item is the
// only one.
std::optional<std::size_t> selected_row(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(list->row(items[0])));
}

// Draws one line style as a 160 by 12 pixel icon: a 3 pixel black line along the middle of a
// transparent picture.
QPixmap stroke_sample(const DataModels::stroke_style& style)
{
    QPixmap sample(160, 12);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    // Flat caps end each dash at its exact length; square or round ones would reach into the gaps.
    // Qt measures dashes in pen widths, so an entry of 2 is 6 pixels long here.
    QPen pen(Qt::black, 3.0, Qt::SolidLine, Qt::FlatCap);
    const auto pattern = DataModels::stroke_pattern_from_string(style.stroke_pattern_string());
    QList<qreal> dashes(pattern.begin(), pattern.end());
    // QPen wants dash and gap in pairs. Three entries 4, 1, 2 become 4, 1, 2, 4, 1, 2, so dashes
    // and gaps swap roles in the second half.
    if (dashes.size() % 2 == 1) {
        dashes.append(dashes);  // the platform repeats an odd pattern
    }
    // A pen dash pattern needs positive entries; a pattern with a zero gap (style 0) is solid.
    const bool solid = dashes.isEmpty() || std::any_of(dashes.begin(), dashes.end(), [](qreal v) { return v <= 0.0; });
    // Without a dash pattern the pen keeps the SolidLine style it was made with.
    if (!solid) {
        pen.setDashPattern(dashes);
    }
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 6), QPointF(160, 6));
    return sample;
}

}  // namespace

// The names are UTF-8, and the text view turns them back with fromStdString. Qt's font database
// needs the application object to exist before this is called.
std::vector<std::string> installed_font_families()
{
    std::vector<std::string> families;
    for (const auto& family : QFontDatabase::families()) {
        families.push_back(family.toStdString());
    }
    return families;
}

void register_site_plan_dialog_views(qt_logic_dialog_service& dialogs)
{
    // Rectangle and ellipse share one view class, whose constructor takes the
    // bordered_shape_setup_dialog that both logic types must convert to.
    add_view<rectangle_placement_item_setup_dialog, qt_bordered_shape_setup_dialog_view>(dialogs);
    add_view<ellipse_placement_item_setup_dialog, qt_bordered_shape_setup_dialog_view>(dialogs);
    add_view<position_placement_item_setup_dialog, qt_position_placement_item_setup_dialog_view>(dialogs);
    add_view<line_placement_item_setup_dialog, qt_line_placement_item_setup_dialog_view>(dialogs);
    add_view<image_placement_item_setup_dialog, qt_image_placement_item_setup_dialog_view>(dialogs);
    add_view<site_plan_setup_dialog, qt_site_plan_setup_dialog_view>(dialogs);
    add_view<text_placement_item_setup_dialog, qt_text_placement_item_setup_dialog_view>(dialogs);
}

// --- rectangle, ellipse ---------------------------------------------------------------------

qt_bordered_shape_setup_dialog_view::qt_bordered_shape_setup_dialog_view(bordered_shape_setup_dialog& logic,
                                                                         QWidget* parent)
    : qt_setup_dialog_view(logic, parent)
{
    // The title is read from the logic because this class serves more than one kind of shape. It
    // overrides neither own_controls nor refresh_own, so the base's empty ones apply.
    build(QString::fromStdString(logic.title()));
}

// --- position ---------------------------------------------------------------------------------

qt_position_placement_item_setup_dialog_view::qt_position_placement_item_setup_dialog_view(
    position_placement_item_setup_dialog& logic, QWidget* parent)
    : qt_setup_dialog_view(logic, parent), logic_(logic)
{
    // build has to run in this body and not in the base constructor: only here do virtual calls
    // reach this class's own_controls and refresh_own, and only now is logic_ bound. The other
    // views below follow the same order.
    build(QString::fromStdString(logic.title()));
}

void qt_position_placement_item_setup_dialog_view::own_controls(QVBoxLayout&, QVBoxLayout& beside)
{
    show_name_ = new QCheckBox(QStringLiteral("Show position name"), this);
    show_name_->setObjectName(QStringLiteral("show_position_name_checkbox"));
    // toggled also fires when refresh_own calls setChecked, but only if the state really changes,
    // so the logic then gets back its own value and the exchange stops there.
    QObject::connect(show_name_, &QCheckBox::toggled, this, [this](bool on) { logic_.set_show_position_name(on); });
    beside.addWidget(show_name_);
    // The stretch takes up the spare height and keeps the check box at the top of the column.
    beside.addStretch();
}

void qt_position_placement_item_setup_dialog_view::refresh_own()
{
    show_name_->setChecked(logic_.get_show_position_name());
}

// --- line ---------------------------------------------------------------------------------------

qt_line_placement_item_setup_dialog_view::qt_line_placement_item_setup_dialog_view(
    line_placement_item_setup_dialog& logic, QWidget* parent)
    : qt_setup_dialog_view(logic, parent), logic_(logic)
{
    build(QStringLiteral("Line setup"));
}

void qt_line_placement_item_setup_dialog_view::own_controls(QVBoxLayout&, QVBoxLayout& beside)
{
    auto* row = new QHBoxLayout;
    styles_ = new QListWidget(this);
    styles_->setObjectName(QStringLiteral("stroke_style_list"));
    // Matches the size of the stroke_sample pictures, so that the list does not shrink them to its
    // default icon size.
    styles_->setIconSize(QSize(160, 12));
    // Items are added in the order of available_stroke_styles, so a row number is also the style's
    // index there. Sorting or filtering the list would break select_stroke_style and
    // stroke_style_selection.
    for (const auto& style : logic_.available_stroke_styles) {
        styles_->addItem(new QListWidgetItem(QIcon(stroke_sample(style)), QString()));
    }
    QObject::connect(styles_, &QListWidget::itemSelectionChanged, this,
                     [this] { logic_.select_stroke_style(selected_row(styles_)); });
    row->addWidget(styles_);
    row->addWidget(make_error_mark("stroke_err_image"));
    beside.addWidget(new QLabel(QStringLiteral("Line style"), this));
    beside.addLayout(row);
}

void qt_line_placement_item_setup_dialog_view::refresh_own()
{
    select_row(styles_, logic_.stroke_style_selection());
}

// --- pictures -----------------------------------------------------------------------------------

bool picture_preview::show(const std::optional<std::filesystem::path>& file, bool clear_when_none)
{
    // Refreshes come with every change of the dialog, so a file already dealt with is not read and
    // scaled again. Before the first file shown_ is empty, and a call without a file ends here
    // too, leaving the label untouched.
    if (file == shown_) {
        return true;
    }
    // Recorded before reading, so a file that cannot be read returns false once; further calls
    // with the same path return true. A refresh set off by preview_failed therefore does not
    // report the same file again.
    shown_ = file;
    if (!file) {
        if (clear_when_none) {
            label_->clear();
        }
        return true;
    }
    const QImage picture = read_picture_file(*file);
    // The label keeps the picture it had before when the new file cannot be read.
    if (picture.isNull()) {
        return false;
    }
    // Fits the picture into the label's fixed 240 by 180 without distorting it: 1200 by 600
    // becomes 240 by 120, and a small 60 by 60 is enlarged to 180 by 180.
    label_->setPixmap(QPixmap::fromImage(picture.scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

namespace {

QLabel* preview_label(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("image"));
    // The fixed size keeps the dialog's layout still when pictures of other shapes come and go;
    // show scales to these same numbers.
    label->setFixedSize(240, 180);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

}  // namespace

qt_image_placement_item_setup_dialog_view::qt_image_placement_item_setup_dialog_view(
    image_placement_item_setup_dialog& logic, QWidget* parent)
    : qt_setup_dialog_view(logic, parent), logic_(logic)
{
    build(QStringLiteral("Picture setup"));
}

void qt_image_placement_item_setup_dialog_view::own_controls(QVBoxLayout&, QVBoxLayout& beside)
{
    auto* row = new QHBoxLayout;
    auto* label = preview_label(this);
    // The preview needs its label, which exists only from here on; until then preview_ is empty,
    // and refresh_own tests for that.
    preview_.emplace(label);
    row->addWidget(label);
    row->addWidget(make_error_mark("image_err_image"));
    beside.addLayout(row);
    auto* pick = named_button(this, "pick_image_button", QStringLiteral("Choose picture…"));
    auto* height = named_button(this, "set_height_to_aspect_button", QStringLiteral("Height from proportions"));
    auto* width = named_button(this, "set_width_to_aspect_button", QStringLiteral("Width from proportions"));
    QObject::connect(pick, &QPushButton::clicked, this, [this] { logic_.pick_image_pressed(); });
    // The view does no arithmetic for the proportions; it only passes on that a button was
    // pressed.
    QObject::connect(height, &QPushButton::clicked, this, [this] { logic_.set_height_to_aspect_pressed(); });
    QObject::connect(width, &QPushButton::clicked, this, [this] { logic_.set_width_to_aspect_pressed(); });
    beside.addWidget(pick);
    beside.addWidget(height);
    beside.addWidget(width);
}

void qt_image_placement_item_setup_dialog_view::refresh_own()
{
    // With false, the last picture stays visible while the logic has no file.
    if (preview_ && !preview_->show(logic_.preview_file(), false)) {
        logic_.preview_failed();
    }
}

qt_site_plan_setup_dialog_view::qt_site_plan_setup_dialog_view(site_plan_setup_dialog& logic, QWidget* parent)
    : qt_setup_dialog_view(logic, parent), logic_(logic)
{
    build(QStringLiteral("Site plan setup"));
}

void qt_site_plan_setup_dialog_view::own_controls(QVBoxLayout&, QVBoxLayout& beside)
{
    auto* row = new QHBoxLayout;
    auto* label = preview_label(this);
    // The label belongs to the dialog; the preview only points to it.
    preview_.emplace(label);
    row->addWidget(label);
    row->addWidget(make_error_mark("image_err_image"));
    beside.addLayout(row);
    auto* pick = named_button(this, "pick_image_button", QStringLiteral("Choose background picture…"));
    auto* remove = named_button(this, "remove_image_button", QStringLiteral("Remove picture"));
    QObject::connect(pick, &QPushButton::clicked, this, [this] { logic_.pick_image_pressed(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { logic_.remove_image_pressed(); });
    beside.addWidget(pick);
    beside.addWidget(remove);
}

void qt_site_plan_setup_dialog_view::refresh_own()
{
    // True empties the label when the logic has no file, so a removed background also disappears
    // from the preview.
    if (preview_ && !preview_->show(logic_.preview_file(), true)) {
        logic_.preview_failed();
    }
}

// --- text ---------------------------------------------------------------------------------------

qt_text_placement_item_setup_dialog_view::qt_text_placement_item_setup_dialog_view(
    text_placement_item_setup_dialog& logic, QWidget* parent)
    : qt_setup_dialog_view(logic, parent), logic_(logic)
{
    build(QStringLiteral("Text setup"));
}

// Makes one button of the alignment group and records it with its value in alignments_, from which
// refresh_own colours it. The buttons are not checkable: the logic's background colour alone shows
// which is active.
void qt_text_placement_item_setup_dialog_view::add_alignment_button(
    QLayout& row, const char* name, const char* text, text_placement_item_setup_dialog::alignment_button which)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromUtf8(name));
    button->setText(QString::fromUtf8(text));
    // Has the button fill its area with the palette's Button colour, the one refresh_own changes.
    button->setAutoFillBackground(true);
    QObject::connect(button, &QToolButton::clicked, this, [this, which] { logic_.alignment_pressed(which); });
    alignments_.emplace_back(button, which);
    row.addWidget(button);
}

// Puts the text row, the tag list and the style buttons above the number rows, and the three lists
// beside them. Only widgets that refresh_own has to update are kept in members; the rest live on
// through their Qt parents.
void qt_text_placement_item_setup_dialog_view::own_controls(QVBoxLayout& above, QVBoxLayout& beside)
{
    auto* text_row = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("text_edit_box"));
    // textEdited fires for the user's typing but not for setText, so refresh_own can write the box
    // without calling set_text again.
    QObject::connect(text_, &QLineEdit::textEdited, this,
                     [this](const QString& t) { logic_.set_text("text_edit_box", t.toStdString()); });
    text_row->addWidget(text_);
    text_row->addWidget(make_error_mark("text_err_image"));
    auto* add_tag = new QToolButton(this);
    add_tag->setObjectName(QStringLiteral("add_tag_button"));
    add_tag->setText(QStringLiteral("Tags"));
    add_tag->setCheckable(true);
    add_tag->setVisible(logic_.add_tag_button_visible());
    text_row->addWidget(add_tag);
    above.addLayout(text_row);

    auto* tags = new QListWidget(this);
    tags->setObjectName(QStringLiteral("tag_list_listview"));
    // Hidden to match the unchecked Tags button, whose toggled signal below shows and hides the
    // list.
    tags->setVisible(false);
    // The button of each entry captures the index by value and hands it to tag_pressed, so
    // logic_.tags must keep its order while the dialog is open.
    for (std::size_t i = 0; i < logic_.tags.size(); ++i) {
        const auto& tag = logic_.tags[i];
        auto* entry = new QWidget(tags);
        auto* entry_row = new QHBoxLayout(entry);
        entry_row->setContentsMargins(2, 0, 2, 0);
        entry_row->addWidget(new QLabel(QString::fromStdString(tag.tag_name + "  " + tag.tag_help), entry), 1);
        auto* insert = new QPushButton(QStringLiteral("Add"), entry);
        QObject::connect(insert, &QPushButton::clicked, this, [this, i] { logic_.tag_pressed(i); });
        entry_row->addWidget(insert);
        auto* item = new QListWidgetItem(tags);
        // The item itself has no text, and setItemWidget does not size the row, so the height has
        // to come from the entry widget.
        item->setSizeHint(entry->sizeHint());
        tags->setItemWidget(item, entry);
    }
    QObject::connect(add_tag, &QToolButton::toggled, tags, &QWidget::setVisible);
    above.addWidget(tags);

    auto* style_row = new QHBoxLayout;
    italic_ = new QToolButton(this);
    italic_->setObjectName(QStringLiteral("italic_toggle_button"));
    italic_->setText(QStringLiteral("I"));
    italic_->setCheckable(true);
    // clicked reports the state after the click and, unlike toggled, is not emitted by setChecked,
    // so refresh_own does not press the button again.
    QObject::connect(italic_, &QToolButton::clicked, this, [this](bool on) { logic_.italic_toggle_pressed(on); });
    underline_ = new QToolButton(this);
    underline_->setObjectName(QStringLiteral("underline_toggle_button"));
    underline_->setText(QStringLiteral("U"));
    underline_->setCheckable(true);
    QObject::connect(underline_, &QToolButton::clicked, this,
                     [this](bool on) { logic_.underline_toggle_pressed(on); });
    style_row->addWidget(italic_);
    style_row->addWidget(underline_);
    add_alignment_button(*style_row, "ta_left_toggle_button", "Left", text_placement_item_setup_dialog::ta_left);
    add_alignment_button(*style_row, "ta_centre_toggle_button", "Centre", text_placement_item_setup_dialog::ta_centre);
    add_alignment_button(*style_row, "ta_right_toggle_button", "Right", text_placement_item_setup_dialog::ta_right);
    add_alignment_button(*style_row, "ta_justify_toggle_button", "Justify",
                         text_placement_item_setup_dialog::ta_justify);
    style_row->addStretch();
    above.addLayout(style_row);

    auto* lists = new QHBoxLayout;
    families_ = new QListWidget(this);
    families_->setObjectName(QStringLiteral("font_family_list"));
    for (const auto& family : logic_.font_families()) {
        // Passing the list as parent appends the item, so rows follow font_families(). Each name
        // is shown in its own font.
        auto* item = new QListWidgetItem(QString::fromStdString(family), families_);
        item->setFont(QFont(QString::fromStdString(family)));
    }
    weights_ = new QListWidget(this);
    weights_->setObjectName(QStringLiteral("font_weight_list"));
    for (const auto& weight : logic_.available_font_weights) {
        auto* item = new QListWidgetItem(QString::fromStdString(weight.weight_display_name), weights_);
        QFont font = item->font();
        // QFont accepts weights from 1 to 1000; a weight of 0 is shown as 1 and 1200 as 1000. Only
        // the look of the item is clamped, not the logic's value.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight.weight, 1, 1000)));
        item->setFont(font);
    }
    wraps_ = new QListWidget(this);
    wraps_->setObjectName(QStringLiteral("text_wrap_option_list"));
    for (const auto& wrap : logic_.available_text_wrap_options) {
        wraps_->addItem(QString::fromStdString(wrap.display_name));
    }
    QObject::connect(families_, &QListWidget::itemSelectionChanged, this,
                     [this] { logic_.select_font_family(selected_row(families_)); });
    QObject::connect(weights_, &QListWidget::itemSelectionChanged, this,
                     [this] { logic_.select_font_weight(selected_row(weights_)); });
    QObject::connect(wraps_, &QListWidget::itemSelectionChanged, this,
                     [this] { logic_.select_text_wrap(selected_row(wraps_)); });
    lists->addWidget(families_);
    lists->addWidget(weights_);
    lists->addWidget(wraps_);
    beside.addLayout(lists);
}

void qt_text_placement_item_setup_dialog_view::refresh_own()
{
    const QString text = QString::fromStdString(logic_.get_text());
    // setText moves the cursor to the end. While the user types in the middle, the logic already
    // holds the same text, and this check leaves the cursor where it is.
    if (text_->text() != text) {
        text_->setText(text);
    }
    italic_->setChecked(logic_.italic_checked());
    underline_->setChecked(logic_.underline_checked());
    for (auto& [button, which] : alignments_) {
        // No value leaves the button's colour as it was. fromRgba keeps the alpha, which QColor's
        // plain constructor from a QRgb would drop.
        if (const auto background = logic_.alignment_background(which)) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, QColor::fromRgba(*background));
            button->setPalette(palette);
        }
    }
    // Each selection is read from the logic just before its list is set, since setting a list can
    // call back into the logic through itemSelectionChanged.
    select_row(families_, logic_.font_family_selection());
    select_row(weights_, logic_.font_weight_selection());
    select_row(wraps_, logic_.text_wrap_selection());
}

}  // namespace Skorvan
