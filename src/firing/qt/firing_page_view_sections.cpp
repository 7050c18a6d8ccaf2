// The helpers every area of the page builds its widgets with, and the page's arrangement of its areas.

#include "firing/qt/firing_page_view_sections.h"

#include "platform/qt/glyph_pixmap.h"
#include "platform/qt/icon_glyphs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Skorvan {

// Arranges the whole page and supplies the small builders the tabs are made with. build puts the
// show's files and the arming row on top and the four tabs below, and runs each area's own builder
// on the way. A button with inner texts is made in a fixed order: the button, then content_row to
// give it a layout, then text_in for each text, then fit_to_content; text_button does all four for
// a single text. Each builder that makes a named widget goes through named(), which records it in
// the view.
void firing_page_view::sections::build()
{
    auto* page = new QVBoxLayout(&v_);
    page->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout();
    top->addWidget(show_files());
    top->addWidget(arming(), 1);
    page->addLayout(top);
    auto* tabs = v_.named<QTabWidget>("firing_page_tabs", &v_);
    tabs->addTab(show_tab(), QStringLiteral("Show"));
    tabs->addTab(tests_tab(), QStringLiteral("Tests"));
    tabs->addTab(firing_tab(), QStringLiteral("Firing"));
    tabs->addTab(pin_board_tab(), QStringLiteral("Pin board"));
    page->addWidget(tabs, 1);
}

QHBoxLayout* firing_page_view::sections::content_row(QPushButton& button)
{
    // Giving the button as parent installs the row as the button's layout, which text_in and
    // fit_to_content later fetch through layout().
    auto* row = new QHBoxLayout(&button);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    row->setAlignment(Qt::AlignCenter);
    return row;
}

void firing_page_view::sections::fit_to_content(QPushButton& button)
{
    // A QPushButton works out its size from its own text and icon and takes no account of a layout
    // inside it. The minimum is set once, so a longer text put in later does not widen it. A
    // button without a layout is left as it is.
    if (auto* row = button.layout()) {
        button.setMinimumSize(row->sizeHint());
    }
}

QPushButton* firing_page_view::sections::button(const char* name, QWidget* parent, const QString& text)
{
    auto* made = v_.named<QPushButton>(name, parent);
    made->setText(text);
    return made;
}

QPushButton* firing_page_view::sections::glyph_button(const char* name, QWidget* parent, std::u32string_view glyphs, const char* text)
{
    auto* made = button(name, parent, QString::fromLatin1(text));
    // glyphs must hold at least one character. Exactly two give a paired icon, for which the icon
    // size below is twice as wide; with any other count the first alone is drawn.
    made->setIcon(glyphs.size() == 2 ? glyph_pair_icon(segoe_mdl2_assets, glyphs[0], glyphs[1])
                                     : glyph_icon(segoe_mdl2_assets, glyphs[0]));
    made->setIconSize(QSize(glyphs.size() == 2 ? 40 : 20, 20));
    return made;
}

QLabel* firing_page_view::sections::text_in(QPushButton& owner, const char* name, const char* text)
{
    auto* label = v_.named<QLabel>(name, &owner);
    label->setText(QString::fromLatin1(text));
    // Lets clicks on the label pass through to the button beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (v_.glyph_runs_.contains(name)) {
        // The glyph is drawn once the page is built: its room is kept now, so a button fitted
        // to its content has room for it.
        label->setMinimumSize(indicator_glyph_size, indicator_glyph_size);
    }
    // The owner must already have its layout, so content_row has to be called first.
    owner.layout()->addWidget(label);
    return label;
}

QPushButton* firing_page_view::sections::text_button(const char* name, const char* text_name, const char* text, QWidget* parent, bool bold)
{
    auto* made = button(name, parent);
    content_row(*made);
    auto* label = text_in(*made, text_name, text);
    // The font is enlarged before fit_to_content measures the row, so the button has room for the
    // bigger text.
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.4);
        label->setFont(font);
    }
    fit_to_content(*made);
    return made;
}

QPushButton* firing_page_view::sections::toggle(const char* name, QWidget* parent)
{
    auto* made = button(name, parent, QStringLiteral("Off"));
    made->setCheckable(true);
    // toggled fires only on a change, so the text set above has to match the unchecked state the
    // button starts in.
    QObject::connect(made, &QPushButton::toggled, made,
                     [made](bool on) { made->setText(on ? QStringLiteral("On") : QStringLiteral("Off")); });
    return made;
}

QLabel* firing_page_view::sections::label(const char* name, QWidget* parent, const char* text)
{
    auto* made = v_.named<QLabel>(name, parent);
    made->setText(QString::fromLatin1(text));
    return made;
}

void firing_page_view::sections::captioned(QGridLayout& grid, QWidget* parent, std::initializer_list<std::pair<const char*, const char*>> texts,
               int columns)
{
    // Each pair adds two items, so a second call on the same grid carries on after the first. This
    // holds only while the grid contains nothing but such pairs.
    int at = grid.count() / 2;
    for (const auto& [caption, name] : texts) {
        // With three pairs to a row, the fifth text has at = 4: row 4 / 3 = 1, caption in column
        // (4 % 3) * 2 = 2, value in column 3.
        const int row = at / columns;
        const int column = (at % columns) * 2;
        grid.addWidget(new QLabel(QString::fromLatin1(caption), parent), row, column);
        auto* value = label(name, parent);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid.addWidget(value, row, column + 1);
        ++at;
    }
}

}  // namespace Skorvan
