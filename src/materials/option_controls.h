#pragma once

// Helpers of the option dialogs, whose check boxes, text boxes and radio buttons are tables of
// named controls with a state array beside each table.

#include <cstddef>
#include <string_view>

namespace Skorvan::option_controls {

// Where the control of that name is in `table`, or -1.
template <class Table>
std::ptrdiff_t index_named(const Table& table, std::string_view name)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// A check box of `table` ticked or cleared; false when the name is not in the table.
template <class Table, class States>
bool set_box(const Table& table, States& states, std::string_view name, bool checked)
{
    const auto at = index_named(table, name);
    if (at < 0) {
        return false;
    }
    states[static_cast<std::size_t>(at)] = checked;
    return true;
}

// A radio group: ticking one clears the rest; false when the name is not in the group.
template <class Table, class States>
bool set_radio(const Table& table, States& states, std::string_view name, bool checked)
{
    const auto at = index_named(table, name);
    if (at < 0) {
        return false;
    }
    if (checked) {
        states.fill(false);
    }
    states[static_cast<std::size_t>(at)] = checked;
    return true;
}

// The state of the control of that name; false when the name is not in the table.
template <class Table, class States>
bool state_of(const Table& table, const States& states, std::string_view name)
{
    const auto at = index_named(table, name);
    return at >= 0 && states[static_cast<std::size_t>(at)];
}

// The mode of the first ticked button; `mode` unchanged when none is ticked.
template <class Table, class States, class Mode>
void read_radio(const Table& table, const States& states, Mode& mode)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (states[i]) {
            mode = table[i].mode;
            return;
        }
    }
}

}  // namespace Skorvan::option_controls
