/*
 * Builds the tiles that test firing units and lays them out in a list, one row per firing address.
 * A tile registers its child widgets by name; its item_ draws through the set_ methods, and the
 * tile's buttons call back into item_. The view keeps tiles in by_data_, keyed by the pointer to
 * their data, so a regrouping moves them through the hidden stash_ into new holder widgets instead
 * of building them again. set_groups_next_turn stores a grouping in latest_groups_, and layout_
 * later hands it to set_groups.
 */
#include "firing/qt/firing_unit_test_view.h"

#include "devices/comms_quality.h"
#include "firing/qt/element_widgets.h"
#include "platform/qt/comms_lamp.h"
#include "platform/qt/exception_boundary.h"
#include "platform/qt/icon_glyphs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace Skorvan {
namespace {

constexpr int glyph_size = 18;
constexpr int lamp_size = 14;
constexpr int cue_columns = 8;
constexpr int tile_width = 300;

std::string_view lamp_image(comms_lamp lamp)
{
    switch (lamp) {
    case comms_lamp::red:
        return comms_quality::comms_lamp_red_image;
    case comms_lamp::green:
        return comms_quality::comms_lamp_green_image;
    default:
        return comms_quality::comms_lamp_grey_image;
    }
}

}  // namespace

// Creates the child widgets and records them by name; Qt deletes them with the tile, so the maps
// hold plain pointers. The names must match those that item_ passes to the set_ methods, since
// element throws for a name it does not find.
firing_unit_test_item_widget::firing_unit_test_item_widget(ui_dispatcher& ui, logic_dialog_service* dialogs, QWidget* parent)
    : QFrame(parent), item_(ui, dialogs)
{
    setObjectName(QStringLiteral("firing_unit_test_item"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(tile_width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    // The band carries the unit and its state in white on the state's colour; the black and
    // orange indicators sit beside the battery, on the tile's own background.
    auto* state = new QFrame(this);
    state->setObjectName(QStringLiteral("unit_state_panel"));
    elements_["unit_state_panel"] = state;
    auto* state_row = new QHBoxLayout(state);
    state_row->setContentsMargins(4, 2, 4, 2);
    for (const char* name : {"unit_address_text_block", "unit_state_text_block"}) {
        state_row->addWidget(add_text(name, state));
    }
    state_row->addStretch();
    auto* lamp = new QLabel(state);
    lamp->setObjectName(QStringLiteral("comms_activity_lamp"));
    elements_["comms_activity_lamp"] = lamp;
    state_row->addWidget(lamp);
    column->addWidget(state);

    auto* power = new QHBoxLayout();
    for (const char* name : {"battery_icon", "supply_voltage_text_block", "load_test_amps_text_block"}) {
        power->addWidget(add_text(name, this));
    }
    power->addStretch();
    for (const char* name : {"arm_lock_state_text_block", "logging_state_text_block", "adaptive_state_text_block",
                             "discreet_state_text_block", "signal_strength_icon"}) {
        power->addWidget(add_text(name, this));
    }
    column->addLayout(power);

    auto* commands = new QHBoxLayout();
    const std::array<std::pair<const char*, const char*>, 3> buttons{{{"firing_unit_state_get_button", "State"},
                                                                       {"firing_unit_cue_test_button", "Cue test"},
                                                                       {"firing_unit_load_test_button", "Load test"}}};
    for (const auto& [name, caption] : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        elements_[name] = button;
        commands->addWidget(button);
    }
    // Makes the slot for a command button. The inner lambda copies where and command, because run
    // itself ends with the constructor while the slot lives on. The completion<void> that the
    // command returns is not kept.
    const auto run = [this](const char* where, completion<void> (firing_unit_test_item::*command)()) {
        return [this, where, command] {
            run_guarded(where, [this, command] { (item_.*command)(); });
        };
    };
    connect(qobject_cast<QPushButton*>(elements_["firing_unit_state_get_button"]), &QPushButton::clicked, this,
            run("firing_unit_state_get_button", &firing_unit_test_item::do_firing_unit_state_get_pressed));
    connect(qobject_cast<QPushButton*>(elements_["firing_unit_cue_test_button"]), &QPushButton::clicked, this,
            run("firing_unit_cue_test_button", &firing_unit_test_item::do_firing_unit_cue_test_pressed));
    connect(qobject_cast<QPushButton*>(elements_["firing_unit_load_test_button"]), &QPushButton::clicked, this,
            run("firing_unit_load_test_button", &firing_unit_test_item::do_firing_unit_load_test_pressed));
    column->addLayout(commands);

    cues_ = new QGridLayout();
    cues_->setSpacing(2);
    column->addLayout(cues_);
    // Attached last, when the named elements and the cue grid exist, so a call back into the set_
    // methods finds what it needs.
    item_.attach_view(this);
}

// Registers the label in elements_ for what applies to widgets of all kinds, such as visibility,
// and in texts_ for the text, family and colour that redraw needs together.
QLabel* firing_unit_test_item_widget::add_text(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    elements_[name] = label;
    texts_[name].label = label;
    return label;
}

// An unknown name throws std::invalid_argument instead of being ignored, so a mismatch between
// item_ and the constructor's names shows at the first call.
QWidget& firing_unit_test_item_widget::element(std::string_view name)
{
    const auto found = elements_.find(name);
    if (found == elements_.end()) {
        throw std::invalid_argument("a test tile has no element " + std::string(name));
    }
    return *found->second;
}

// Draws the label from the whole of shown, since show_text takes text, family, colour and size in
// one call. A setter therefore changes one field and calls this, and the other fields keep their
// last values.
void firing_unit_test_item_widget::redraw(shown_text& shown)
{
    // The tile's icons (padlocks, signal bars) are glyph texts of the icon font unless a text
    // font is named.
    const std::string family = shown.font_family.empty() ? std::string(segoe_mdl2_assets) : shown.font_family;
    show_text(*shown.label, shown.text, family, shown.colour, glyph_size);
}

void firing_unit_test_item_widget::set_text(std::string_view element_name, std::string text)
{
    element(element_name);
    auto& shown = texts_.find(element_name)->second;
    shown.text = std::move(text);
    redraw(shown);
}

// A label from add_text also remembers the colour, because a later change of its text or font
// redraws it with that. Buttons, the band and the lamp have no texts_ entry and are just painted.
void firing_unit_test_item_widget::set_foreground(std::string_view element_name, std::uint32_t argb)
{
    paint_foreground(element(element_name), argb);
    if (const auto shown = texts_.find(element_name); shown != texts_.end()) {
        shown->second.colour = argb;
        redraw(shown->second);
    }
}

void firing_unit_test_item_widget::set_background(std::string_view element_name, std::uint32_t argb)
{
    paint_background(element(element_name), argb);
}

void firing_unit_test_item_widget::set_visible(std::string_view element_name, bool visible)
{
    element(element_name).setVisible(visible);
}

void firing_unit_test_item_widget::set_enabled(std::string_view element_name, bool enabled)
{
    element(element_name).setEnabled(enabled);
}

void firing_unit_test_item_widget::set_font(std::string_view element_name, std::string family)
{
    element(element_name);
    auto& shown = texts_.find(element_name)->second;
    shown.font_family = std::move(family);
    redraw(shown);
}

void firing_unit_test_item_widget::set_bold(std::string_view element_name, bool bold)
{
    QWidget& target = element(element_name);
    QFont font = target.font();
    font.setBold(bold);
    target.setFont(font);
}

void firing_unit_test_item_widget::set_comms_lamp(comms_lamp lamp)
{
    qobject_cast<QLabel*>(elements_["comms_activity_lamp"])->setPixmap(comms_lamp_pixmap(lamp_image(lamp), lamp_size));
}

// Colours a cue's button, first creating it and those before it if they do not exist. cue counts
// from zero, captions from one: a first call with cue 10 creates buttons 1 to 11, and the last
// lands in row 10 / 8 = 1, column 10 % 8 = 2.
void firing_unit_test_item_widget::set_cue_button_background(std::int32_t cue, std::uint32_t argb)
{
    while (static_cast<std::int32_t>(cue_buttons_.size()) <= cue) {
        const auto number = static_cast<std::int32_t>(cue_buttons_.size());
        auto* button = new QPushButton(QString::number(number + 1), this);
        button->setObjectName(QStringLiteral("cue_button_%1").arg(number + 1));
        button->setAutoDefault(false);
        button->setFixedSize(32, 26);
        connect(button, &QPushButton::clicked, this, [this, number] {
            run_guarded("test tile cue button", [this, number] { item_.on_cue_button_pressed(number); });
        });
        cues_->addWidget(button, number / cue_columns, number % cue_columns);
        cue_buttons_.push_back(button);
    }
    auto* button = cue_buttons_[static_cast<std::size_t>(cue)];
    const QColor colour = QColor::fromRgba(argb);
    // HexArgb gives #AARRGGBB, which Qt style sheets read with the alpha first. The sheet is
    // replaced whole, so text colour and border are repeated with the background.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: 1px solid gray; }")
                              .arg(colour.name(QColor::HexArgb)));
}

// The callback given to layout_ moves the grouping out of latest_groups_ into a temporary that
// lives until set_groups returns, so a grouping stored meanwhile cannot change the one being laid
// out.
firing_unit_test_view::firing_unit_test_view(QListView& list, ui_dispatcher& ui, logic_dialog_service* dialogs)
    : QObject(&list), list_(list), ui_(ui), dialogs_(dialogs), model_(new QStandardItemModel(this)),
      stash_(new QWidget(&list)), layout_(ui, [this] { set_groups(std::exchange(latest_groups_, {})); })
{
    stash_->hide();
    list_.setModel(model_);
    list_.setSelectionMode(QAbstractItemView::NoSelection);
}

// by_data_ still holds the tiles of the previous layout while set_groups runs, which makes reuse
// possible. A reused tile is not given its data again.
firing_unit_test_item_widget* firing_unit_test_view::tile_for(const std::shared_ptr<DataModels::firing_unit_test_data>& data)
{
    if (const auto found = by_data_.find(data.get()); found != by_data_.end()) {
        return found->second;
    }
    auto* tile = new firing_unit_test_item_widget(ui_, dialogs_, stash_);
    tile->item().on_data_context_changed(data);
    return tile;
}

// Parks the tiles, clears the model, then fills new rows group by group. shown collects the tiles
// in use and becomes the new by_data_ at the end. Empty groups leave an empty list, and the former
// tiles go.
void firing_unit_test_view::set_groups(const std::vector<firing_units_test_group>& groups)
{
    // The view deletes the rows' widgets with the rows: the tiles move out first.
    for (auto* tile : tiles_) {
        tile->setParent(stash_);
    }
    model_->clear();
    tiles_.clear();
    std::map<const DataModels::firing_unit_test_data*, firing_unit_test_item_widget*> shown;
    for (const auto& group : groups) {
        auto* row = new QStandardItem();
        row->setEditable(false);
        model_->appendRow(row);
        // Made inside the list's window, as the pin board's holders are.
        auto* holder = new QFrame(list_.viewport());
        holder->setObjectName(QStringLiteral("firing_units_test_group"));
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(2, 2, 2, 2);
        // The header is the key itself, as text and as accessible name.
        auto* header_row = new QHBoxLayout();
        header_row->addWidget(new QLabel(QStringLiteral("Firing address"), holder));
        auto* header = new QLabel(QString::fromStdString(group.Key), holder);
        header->setObjectName(QStringLiteral("firing_units_test_group_header"));
        header->setAccessibleName(QString::fromStdString(group.Key));
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header_row->addWidget(header);
        header_row->addStretch();
        column->addLayout(header_row);
        auto* tiles = new QHBoxLayout();
        for (const auto& data : group) {
            auto* tile = tile_for(data);
            tile->setParent(holder);
            // Qt hides a widget when its parent changes. The tile has to be shown before the
            // holder is measured below, because a layout leaves hidden widgets out of its size
            // hint.
            tile->show();
            tiles->addWidget(tile);
            tiles_.push_back(tile);
            shown[data.get()] = tile;
        }
        tiles->addStretch();
        column->addLayout(tiles);
        row->setData(holder->sizeHint(), Qt::SizeHintRole);
        row->setData(QString::fromStdString(group.Key), Qt::AccessibleTextRole);
        list_.setIndexWidget(row->index(), holder);
    }
    // Tiles of units no longer listed go.
    for (const auto& [data, tile] : by_data_) {
        if (!shown.contains(data)) {
            // Deletion waits for the event loop, so a slot of this tile that is still running can
            // finish first.
            tile->deleteLater();
        }
    }
    by_data_ = std::move(shown);
}

// A second call before layout_ runs replaces the stored grouping: of three calls in one turn, just
// the third is laid out.
void firing_unit_test_view::set_groups_next_turn(std::vector<firing_units_test_group> groups)
{
    latest_groups_ = std::move(groups);
    layout_.request();
}

void firing_unit_test_view::refresh()
{
    for (auto* tile : tiles_) {
        tile->item().setup_display();
        tile->item().update_display();
    }
}

}  // namespace Skorvan
