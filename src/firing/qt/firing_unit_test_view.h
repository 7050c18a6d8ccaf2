#pragma once

// The firing page's test view: one group per firing address, its header carrying the address
// (one-based) as text and as accessible name, and a tile per firing unit that draws what
// firing_unit_test_item says of it. The list is rebuilt from each new grouping the page sets.

#include "firing/firing_page.h"
#include "firing/firing_unit_test_item.h"
#include "platform/coalesced_ui_work.h"

#include <QFrame>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace Skorvan {

class firing_unit_test_item_widget final : public QFrame, public firing_unit_test_item_view_interface {
public:
    firing_unit_test_item_widget(ui_dispatcher& ui, logic_dialog_service* dialogs, QWidget* parent);

    firing_unit_test_item& item() { return item_; }

    void set_text(std::string_view element, std::string text) override;
    void set_foreground(std::string_view element, std::uint32_t argb) override;
    void set_background(std::string_view element, std::uint32_t argb) override;
    void set_visible(std::string_view element, bool visible) override;
    void set_enabled(std::string_view element, bool enabled) override;
    void set_font(std::string_view element, std::string family) override;
    void set_bold(std::string_view element, bool bold) override;
    void set_comms_lamp(comms_lamp lamp) override;
    void set_cue_button_background(std::int32_t cue, std::uint32_t argb) override;

private:
    struct shown_text {
        QLabel* label = nullptr;
        std::string text;
        std::string font_family;
        std::uint32_t colour = 0xFF000000;
    };
    QWidget& element(std::string_view name);
    QLabel* add_text(const char* name, QWidget* parent);
    void redraw(shown_text& shown);

    firing_unit_test_item item_;
    std::map<std::string, QWidget*, std::less<>> elements_;
    std::map<std::string, shown_text, std::less<>> texts_;
    QGridLayout* cues_ = nullptr;
    std::vector<QPushButton*> cue_buttons_;
};

class firing_unit_test_view final : public QObject {
public:
    firing_unit_test_view(QListView& list, ui_dispatcher& ui, logic_dialog_service* dialogs);

    void set_groups(const std::vector<firing_units_test_group>& groups);
    // Finding units regroups once per unit: the tiles are laid out once, at the next turn of the
    // UI thread, for the last grouping.
    void set_groups_next_turn(std::vector<firing_units_test_group> groups);
    // Every tile shows its data afresh.
    void refresh();
    // The tiles now shown, in order.
    const std::vector<firing_unit_test_item_widget*>& tiles() const { return tiles_; }

private:
    // The tile of `data`: the one that already showed it, else a new one.
    firing_unit_test_item_widget* tile_for(const std::shared_ptr<DataModels::firing_unit_test_data>& data);

    QListView& list_;
    ui_dispatcher& ui_;
    logic_dialog_service* dialogs_;
    QStandardItemModel* model_;
    std::vector<firing_unit_test_item_widget*> tiles_;
    // Tiles survive a regrouping here: a unit found or lost builds one tile, not all of them.
    QWidget* stash_;
    std::map<const DataModels::firing_unit_test_data*, firing_unit_test_item_widget*> by_data_;
    std::vector<firing_units_test_group> latest_groups_;
    coalesced_ui_work layout_;
};

}  // namespace Skorvan
