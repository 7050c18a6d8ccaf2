// The Pin board tab: its switch, filters, mode and action buttons above the tiles, and their events.

#include "firing/qt/firing_page_view_sections.h"

#include "platform/qt/exception_boundary.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace Skorvan {

// Builds the Pin board tab and connects its events. pin_board_tab puts one row of controls above
// the list of tiles and records each control under its name; connect_pin_board_events later finds
// them by the same names, so it must run after the tab is built. User actions then go straight to
// the logic in page_, either with the new state, with the name of the button pressed, or with a
// short tag for the chosen filter.
QWidget* firing_page_view::sections::pin_board_tab()
{
    auto* tab = new QWidget(&v_);
    auto* column = new QVBoxLayout(tab);
    auto* controls = new QHBoxLayout();
    controls->addWidget(new QLabel(QStringLiteral("Pin board"), tab));
    controls->addWidget(toggle("pin_board_arm_toggle", tab));
    // Both radio buttons have the tab as parent and keep Qt's default auto-exclusion, so checking
    // one unchecks the other. Neither starts checked.
    auto* all = v_.named<QRadioButton>("pin_board_enable_all_radio_button", tab);
    all->setText(QStringLiteral("All cues"));
    auto* unscripted = v_.named<QRadioButton>("pin_board_enable_unscripted_radio_button", tab);
    unscripted->setText(QStringLiteral("Unscripted cues"));
    controls->addWidget(all);
    controls->addWidget(unscripted);
    auto* continuity = v_.named<QCheckBox>("pin_board_enable_good_continuity_checkbox", tab);
    continuity->setText(QStringLiteral("Good continuity only"));
    controls->addWidget(continuity);
    // Checkable, so the button itself holds whether it is pressed in; the group fire button beside
    // it is a plain push button.
    auto* group_mode = button("pin_board_group_mode_button", tab, QStringLiteral("Group"));
    group_mode->setCheckable(true);
    controls->addWidget(group_mode);
    controls->addWidget(button("pin_board_group_fire_button", tab, QStringLiteral("Fire group")));
    controls->addWidget(text_button("pin_board_action_fire_button", "pin_board_action_fire_textblock", "FIRE", tab));
    controls->addWidget(text_button("pin_board_action_on_button", "pin_board_action_on_textblock", "ON", tab));
    controls->addWidget(text_button("pin_board_action_off_button", "pin_board_action_off_textblock", "OFF", tab));
    controls->addStretch();
    column->addLayout(controls);
    auto* board = v_.named<QListView>("pin_board_firing_list_view", tab);
    // Tiles can be dragged to a new place within this list, while drops from other widgets are
    // refused.
    board->setDragDropMode(QAbstractItemView::InternalMove);
    column->addWidget(board, 1);
    return tab;
}

void firing_page_view::connect_pin_board_events()
{
    // As in connect_events, the lambdas bind to the object behind page_, which has to outlive
    // these connections.
    auto& page = *page_;
    connect(element_as<QAbstractButton>("pin_board_arm_toggle"), &QAbstractButton::toggled, this, [&page](bool on) {
        run_guarded("pin_board_arm_toggle", [&] { page.on_pin_board_arm_toggled(on); });
    });
    // Checking and unchecking both reach the handler.
    connect(element_as<QAbstractButton>("pin_board_enable_good_continuity_checkbox"), &QAbstractButton::toggled, this,
            [&page](bool checked) {
                run_guarded("pin_board_enable_good_continuity_checkbox",
                            [&] { page.on_pin_board_good_continuity_checked_change(checked); });
            });
    on_click("pin_board_group_mode_button", [&page] { page.on_pin_board_group_mode_button_pressed(); });
    on_click("pin_board_group_fire_button", [&page] { page.on_pin_board_group_fire_button_pressed(); });
    for (const char* name : {"pin_board_action_fire_button", "pin_board_action_on_button", "pin_board_action_off_button"}) {
        // The three buttons share one handler, which tells them apart by the name it is given.
        on_click(name, [&page, name] { page.on_pin_board_action_button_pressed(name); });
    }
    // The pairs deduce to const char* members, so both have the same type although their texts
    // differ in length, and the list can hold them.
    for (const auto& [name, tag] : {std::pair{"pin_board_enable_all_radio_button", "all"},
                                    std::pair{"pin_board_enable_unscripted_radio_button", "unscripted"}}) {
        connect(element_as<QRadioButton>(name), &QRadioButton::toggled, this, [&page, name = name, tag = tag](bool checked) {
            // Changing the filter toggles two buttons, one off and one on. Only the one switched
            // on is reported, so the logic gets one call for each change.
            if (checked) {
                run_guarded(name, [&page, tag] { page.on_pin_board_enable_radio_checked(tag); });
            }
        });
    }
}

}  // namespace Skorvan
