// Every event of the page's widgets, handed to the logic.

#include "firing/qt/firing_page_view.h"

#include "firing/qt/firing_page_list_models.h"
#include "platform/qt/exception_boundary.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

#include <array>
#include <utility>

namespace Skorvan {
namespace {

// Wires the page's widgets to the handlers of the logic behind page_. connect_events finds each
// widget by its name, so the widgets must be built and recorded before it runs, and the two safety
// group lists must already have their models. The direct connections run their handler through
// run_guarded under the widget's name. Selection changes take a further step: selected_groups
// turns the selected rows into group numbers before the logic sees them. The pin board's
// connections are made by connect_pin_board_events, called from here.
template <class Group>
std::vector<std::int32_t> selected_groups(const QListView& list, const Group& groups)
{
    // The numbers follow the order of the selection model, which need not be row order. With
    // nothing selected the result is empty.
    std::vector<std::int32_t> numbers;
    for (const auto& index : list.selectionModel()->selectedIndexes()) {
        numbers.push_back(groups.group_number(index.row()));
    }
    return numbers;
}

}  // namespace

void firing_page_view::connect_events()
{
    // The lambdas capture this local reference by reference, yet stay valid after the method
    // returns, because they bind to the object behind page_. That object must therefore outlive
    // the connections, and pointing page_ at another one later would not redirect them.
    auto& page = *page_;
    on_click_async("open_firing_file", [&page] { return page.open_firing_file_pressed(); });
    on_click_async("open_skorvan_csv_file", [&page] { return page.open_skorvan_csv_file_pressed(); });
    on_click_async("open_finale_generic_csv_file", [&page] { return page.open_finale_generic_csv_file_pressed(); });
    on_click("close_firing_file", [&page] { page.close_firing_file_pressed(); });
    on_click_async("save_adjustments_file", [&page] { return page.save_adjustments_file_pressed(); });
    on_click_async("load_adjustments_file", [&page] { return page.load_adjustments_file_pressed(); });
    on_click("do_cue_test", [&page] { page.do_cue_test_pressed(); });
    on_click("do_load_test", [&page] { page.do_load_test_pressed(); });
    // Goes through the view's own method first, where the other clicks here call the logic
    // directly.
    on_click("arm_disarm_button", [this] { on_arm_disarm_pressed(); });
    on_click_async("check_state", [&page] { return page.check_state_pressed(); });
    on_click("logging_override_button", [&page] { page.on_logging_override_button_pressed(); });
    on_click("adaptive_override_button", [&page] { page.on_adaptive_override_button_pressed(); });
    on_click("discreet_override_button", [&page] { page.on_discreet_override_button_pressed(); });
    on_click_async("script_arm_disarm_button", [&page] { return page.on_script_arm_disarm_button_pressed(); });
    on_click("script_pause_resume_button", [&page] { page.script_pause_resume_button_pressed(); });
    for (const char* name :
         {"manual_firing_command_fire_button", "manual_firing_command_on_button", "manual_firing_command_off_button"}) {
        on_click(name, [&page, name] { page.on_manual_firing_command_button(name); });
    }

    // The new state is dropped, so a handler that needs it has to read it from elsewhere.
    const auto on_toggle = [this](const char* name, std::function<void()> handler) {
        connect(element_as<QAbstractButton>(name), &QAbstractButton::toggled, this,
                [name, handler = std::move(handler)](bool) { run_guarded(name, handler); });
    };
    on_toggle("arm_button_enable_toggle", [&page] { page.on_arm_button_enable_toggled(); });
    on_toggle("script_arm_disarm_enable_toggle", [&page] { page.on_script_arm_disarm_button_enable_toggled(); });

    // Only the operator's edits: the logic writes no command.
    connect(element_as<QLineEdit>("manual_firing_command_text_box"), &QLineEdit::textEdited, this, [&page] {
        run_guarded("manual_firing_command_text_box", [&page] { page.manual_firing_command_text_edited(); });
    });

    auto* pulse = element_as<QLineEdit>("firing_pulse_textbox");
    const auto pulse_changed = [&page] { run_guarded("firing_pulse_textbox", [&page] { page.firing_pulse_textbox_changed(); }); };
    // textChanged also fires when code sets the text, unlike textEdited above. Typing one
    // character changes both the text and the cursor position, so the handler can run twice for
    // one key and must bear repeated calls.
    connect(pulse, &QLineEdit::textChanged, this, pulse_changed);
    connect(pulse, &QLineEdit::cursorPositionChanged, this, pulse_changed);

    // The two igniter buttons report being checked, each with its tag. Either may be unchecked by
    // the page, so they are not exclusive by themselves; a click on one unchecks the other.
    const std::array<std::pair<const char*, const char*>, 2> igniters{
        {{"igniter_used_ematch_radio_button", "ematch"}, {"igniter_used_talon_radio_button", "talon"}}};
    for (const auto& [name, tag] : igniters) {
        auto* radio = element_as<QRadioButton>(name);
        radio->setAutoExclusive(false);
        connect(radio, &QRadioButton::toggled, this, [&page, name = name, tag = tag](bool checked) {
            // When Talon is clicked while E-match is checked, Talon reports its tag, then the
            // click handler below unchecks E-match, whose toggled(false) stops here. The logic
            // hears of one choice, not two.
            if (checked) {
                run_guarded(name, [&page, tag] { page.igniter_used_radio_checked(tag); });
            }
        });
    }
    for (const auto& [name, other] : {std::pair{igniters[0].first, igniters[1].first},
                                       std::pair{igniters[1].first, igniters[0].first}}) {
        connect(element_as<QRadioButton>(name), &QRadioButton::clicked, this,
                [this, other = other](bool checked) {
                    // With auto-exclusion off, clicking a checked button unchecks it. The other
                    // button is then left alone, so both can be off.
                    if (checked) {
                        element_as<QRadioButton>(other)->setChecked(false);
                    }
                });
    }

    connect_pin_board_events();

    auto* material = element_as<QListView>("material_safety_groups_list_view");
    // setModel gives a list a new selection model, so a model set after this point would leave the
    // connection on the old one. The signal carries only what changed, which is why the whole
    // selection is read again.
    connect(material->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, material, &page] {
        run_guarded("material_safety_groups_list_view", [&] {
            page.on_material_safety_group_selection_changed(selected_groups(*material, *material_groups_));
        });
    });
    auto* position = element_as<QListView>("position_safety_groups_list_view");
    connect(position->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, position, &page] {
        run_guarded("position_safety_groups_list_view", [&] {
            page.on_position_safety_group_selection_changed(selected_groups(*position, *position_groups_));
        });
    });
}

}  // namespace Skorvan
