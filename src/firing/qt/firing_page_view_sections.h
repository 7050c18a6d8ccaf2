#pragma once

// How the firing page view builds its widgets, area by area, as the logic is split: the show's
// files and Show tab (firing_page_view_show.cpp), the arming row (firing_page_view_arming.cpp),
// the Tests tab (firing_page_view_tests.cpp), the Firing tab (firing_page_view_firing.cpp) and the
// Pin board tab (firing_page_view_pin_board.cpp). Every element the logic names is made by
// named(), which records it under its name.

#include "firing/qt/firing_page_view.h"

#include <QPushButton>
#include <QString>

#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListView;

namespace Skorvan {

class firing_page_view::sections {
public:
    explicit sections(firing_page_view& view) : v_(view) {}

    void build();

    // A button whose content is laid out inside it: its texts and runs stay separate widgets.
    static QHBoxLayout* content_row(QPushButton& button);
    static void fit_to_content(QPushButton& button);

private:
    QPushButton* button(const char* name, QWidget* parent, const QString& text = {});
    QPushButton* glyph_button(const char* name, QWidget* parent, std::u32string_view glyphs, const char* text);
    QLabel* text_in(QPushButton& owner, const char* name, const char* text);
    // A button showing one text block.
    QPushButton* text_button(const char* name, const char* text_name, const char* text, QWidget* parent, bool bold = false);
    QPushButton* toggle(const char* name, QWidget* parent);
    QLabel* label(const char* name, QWidget* parent, const char* text = "");
    // Caption and value side by side in a grid, `columns` pairs to a row.
    void captioned(QGridLayout& grid, QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> texts,
                   int columns);

    QWidget* show_files();
    QWidget* show_tab();
    QWidget* arming();
    QWidget* overrides(QWidget* parent);
    QWidget* tests_tab();
    QWidget* script_clock(QWidget* parent);
    QWidget* manual_firing(QWidget* parent);
    QListView* group_list(const char* name, QWidget* parent);
    QWidget* firing_tab();
    QWidget* pin_board_tab();

    firing_page_view& v_;
};

template <class Widget>
Widget* firing_page_view::named(const char* name, QWidget* parent)
{
    auto* made = new Widget(parent);
    made->setObjectName(QString::fromLatin1(name));
    if constexpr (std::is_base_of_v<QPushButton, Widget>) {
        // Enter presses no button of the page.
        made->setAutoDefault(false);
        made->setDefault(false);
    }
    elements_[name] = made;
    return made;
}

}  // namespace Skorvan
