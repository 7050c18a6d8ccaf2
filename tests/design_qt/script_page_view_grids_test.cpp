// The grids of a real script page view offscreen: each named grid and tile view shows its list
// through its column table with its selection mode, the cue count follows the cues, a header
// click sorts every element of the view and marks the grids that share it, and the materials
// grids paint their colours.
#include "design/qt/script_page_view.h"

#include "design/qt/script_grid_roles.h"
#include "design/script_grid_columns.h"
#include "materials/qt/colour_swatch_delegate.h"
#include "real_script_page_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>
#include <QTest>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using texts = std::vector<std::string>;

// Reads grids through their models and headers, so a test sees the texts, tags and sort marks in
// the order the user does. The page's lists are filled directly, and sorting is driven by real
// clicks on the headers.
class script_page_view_grids_test : public ::testing::Test, protected testing::real_script_page_view {
protected:
    // The grids by default: most of this file reads them.
    template <class Widget = QAbstractItemView>
    Widget& widget(const char* name)
    {
        // The base must be named: this template hides the base's widget, and an unqualified call
        // would call itself without end.
        return real_script_page_view::widget<Widget>(name);
    }

    // Takes the display texts from top to bottom in the model's current order, so a sort shows up
    // in the result. A view without a model gives an empty list.
    texts column(const char* name, int column = 0)
    {
        QAbstractItemModel* model = widget(name).model();
        texts shown;
        for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
            shown.push_back(model->index(row, column).data().toString().toStdString());
        }
        return shown;
    }

    // The place of a tag in the result is its logical section number, which click_header and mark
    // rely on to go from tag to section and back.
    texts tags(const char* name)
    {
        QAbstractItemModel* model = widget(name).model();
        texts shown;
        for (int section = 0; model != nullptr && section < model->columnCount(); ++section) {
            shown.push_back(model->headerData(section, Qt::Horizontal, script_grid_column_tag_role).toString().toStdString());
        }
        return shown;
    }

    // Clicks the header of the grid's column with this tag, as the user would.
    void click_header(const char* grid, const char* tag)
    {
        auto& table = widget<QTableView>(grid);
        const texts shown = tags(grid);
        const auto found = std::find(shown.begin(), shown.end(), tag);
        // A fatal check leaves only this helper, not the test that called it, which then goes on
        // to its own checks.
        ASSERT_NE(found, shown.end()) << tag;
        QHeaderView* header = table.horizontalHeader();
        const int section = static_cast<int>(found - shown.begin());
        // Brings the column into the viewport first, since a click outside it would miss the
        // header. It needs a row to scroll to, so the tests fill the list before they click.
        table.scrollTo(table.model()->index(0, section));
        // Aims at the middle of the section, away from the edges where a drag resizes it. With a
        // left edge at 200 and a width of 80, x is 240; the viewport position already allows for
        // scrolling.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    }

    // The column and order the grid's header marks, or none.
    std::pair<std::string, int> mark(const char* grid)
    {
        // No mark is given as an empty tag and -1, which cannot be mistaken for an order:
        // ascending is 0 and descending is 1.
        QHeaderView* header = widget<QTableView>(grid).horizontalHeader();
        if (!header->isSortIndicatorShown()) {
            return {"", -1};
        }
        return {tags(grid).at(static_cast<std::size_t>(header->sortIndicatorSection())),
                static_cast<int>(header->sortIndicatorOrder())};
    }

};

TEST_F(script_page_view_grids_test, every_grid_and_tile_view_shows_its_list_through_its_columns_and_selection_mode)
{
    // One expected grid: the name it is found by, its number of columns and how many rows may be
    // selected at once. Whole-row selection is common to the table and checked for each row of it.
    struct grid_row {
        const char* name;
        std::size_t columns;
        QAbstractItemView::SelectionMode mode;
    };
    using mode = QAbstractItemView::SelectionMode;
    const std::vector<grid_row> grids{
        {"firing_units_data_grid", 2, mode::ExtendedSelection},
        {"positions_print_data_grid", 1, mode::ExtendedSelection},
        {"material_position_data_grid", 6, mode::ExtendedSelection},
        {"mortar_pick_list_data_grid", 4, mode::ExtendedSelection},
        {"classification_weights_data_grid", 3, mode::ExtendedSelection},
        {"pick_list_data_grid", 12, mode::ExtendedSelection},
        {"obsolete_wiring_connections_data_grid", 7, mode::ExtendedSelection},
        {"wiring_connections_data_grid", 11, mode::ExtendedSelection},
        {"sequence_position_selection_grid_view", 1, mode::ExtendedSelection},
        {"positions_data_grid", 1, mode::ExtendedSelection},
        {"material_selection_grid_view", 1, mode::ExtendedSelection},
        {"materials_data_grid", 15, mode::ExtendedSelection},
        {"sequence_positions_cue_safety_group_grid_view", 1, mode::MultiSelection},
        {"sequence_positions_cue_materials_data_grid", 15, mode::SingleSelection},
        {"cues_data_grid", 8, mode::SingleSelection},
        {"position_safety_group_grid_view", 1, mode::MultiSelection},
        {"script_positions_group_grid_view", 1, mode::SingleSelection},
        {"safety_group_grid_view", 1, mode::SingleSelection},
    };
    for (const auto& grid : grids) {
        // Adds the grid's name to failures, which otherwise would all point at the same lines.
        SCOPED_TRACE(grid.name);
        auto& shown = widget(grid.name);
        ASSERT_NE(shown.model(), nullptr);
        EXPECT_EQ(static_cast<std::size_t>(shown.model()->columnCount()), grid.columns);
        EXPECT_EQ(shown.selectionMode(), grid.mode);
        EXPECT_EQ(shown.selectionBehavior(), QAbstractItemView::SelectRows);
    }
    // Fixes the order of the columns as well as their number, so column 0 of the cues grid is the
    // description that other tests read.
    EXPECT_EQ(tags("cues_data_grid"), (texts{"material_description", "part_number", "angle", "duration",
                                             "position_name", "sequence_hint", "sequence_number", "cue_time"}));
    const texts material_groups = column("sequence_positions_cue_safety_group_grid_view");
    // Fatal, since the loop indexes both lists with one counter.
    ASSERT_EQ(material_groups.size(), fakes.material_groups.size());
    for (std::size_t n = 0; n < material_groups.size(); ++n) {
        // A tile's text is its number, a line break and the group name, so the first tile starts
        // with 0 and not 1.
        EXPECT_EQ(material_groups[n], std::to_string(n) + "\n" + fakes.material_groups[n]->group_name()) << "tile n is bit n";
    }
    EXPECT_EQ(column("safety_group_grid_view").size(), fakes.position_groups.size()) << "one tile per group, in list order";
    for (const char* grid : {"materials_data_grid", "sequence_positions_cue_materials_data_grid"}) {
        auto& table = widget<QTableView>(grid);
        // The cast gives null both for a column without a delegate and for one with another kind,
        // so one check covers both.
        EXPECT_NE(dynamic_cast<colour_swatch_delegate*>(
                      table.itemDelegateForColumn(static_cast<int>(script_grid_columns::materials_swatch_column))),
                  nullptr)
            << grid;
    }
}

TEST_F(script_page_view_grids_test, the_cues_grid_and_its_count_follow_the_cue_list)
{
    // The later cue is added first, so list order (Peony, Comet) and time order (Comet, Peony)
    // differ and each grid shows which it follows.
    for (const double time : {2.0, 1.0}) {
        auto material = std::make_shared<material_item>();
        material->set_description(time == 1.0 ? "Comet" : "Peony");
        auto c = std::make_shared<cue>();
        c->set_material(material);
        c->set_position(std::make_shared<position>());
        c->set_cue_time(time);
        page->script_cue_list().add(c);
    }
    EXPECT_EQ(column("cues_data_grid"), (texts{"Comet", "Peony"})) << "by cue time";
    EXPECT_EQ(widget<QLabel>("cue_count_text_block").text().toStdString(), "2");
    EXPECT_EQ(column("material_position_data_grid"), (texts{"Peony", "Comet"})) << "in list order";
}

// The names are added as B, C, A so that the three states can be told apart: A B C ascending, C B
// A descending and B C A unsorted.
TEST_F(script_page_view_grids_test, a_header_click_sorts_every_element_of_the_view_and_marks_both_grids)
{
    for (const char* name : {"B", "C", "A"}) {
        auto p = std::make_shared<position>();
        p->set_position_name(name);
        page->positions_list().add(p);
    }
    // Clicks the print grid, then looks for the new order in all three views, including the tiles,
    // which have no header to click.
    click_header("positions_print_data_grid", "position_name");
    for (const char* shown : {"positions_data_grid", "positions_print_data_grid", "script_positions_group_grid_view"}) {
        EXPECT_EQ(column(shown), (texts{"A", "B", "C"})) << shown;
    }
    EXPECT_EQ(mark("positions_data_grid"), (std::pair<std::string, int>{"position_name", Qt::AscendingOrder}));
    EXPECT_EQ(mark("positions_print_data_grid"), mark("positions_data_grid"));

    // The second click goes to the other grid and still gives descending: the sort state belongs
    // to the shared view, not to the grid clicked.
    click_header("positions_data_grid", "position_name");
    EXPECT_EQ(column("script_positions_group_grid_view"), (texts{"C", "B", "A"}));
    EXPECT_EQ(mark("positions_print_data_grid"), (std::pair<std::string, int>{"position_name", Qt::DescendingOrder}));

    // The third click drops the sort, which brings back the order of adding and clears the mark on
    // both grids.
    click_header("positions_data_grid", "position_name");
    EXPECT_EQ(column("positions_print_data_grid"), (texts{"B", "C", "A"}));
    EXPECT_EQ(mark("positions_data_grid").second, -1);
    EXPECT_EQ(mark("positions_print_data_grid").second, -1);
}

// The calibres tell number order from text order: as numbers they run 9.5, 75, 100, as text they
// would run 100, 75, 9.5.
TEST_F(script_page_view_grids_test, a_materials_sort_from_either_grid_orders_and_marks_both_and_the_colours_do_not_sort)
{
    for (const double calibre : {100.0, 9.5, 75.0}) {
        auto m = std::make_shared<material_item>();
        m->set_calibre(calibre);
        fakes.material.material_items.add(m);
    }
    click_header("sequence_positions_cue_materials_data_grid", "calibre");
    // Zero-based place of the calibre column, the same in both grids.
    const int calibre = 10;
    for (const char* grid : {"materials_data_grid", "sequence_positions_cue_materials_data_grid"}) {
        EXPECT_EQ(column(grid, calibre), (texts{"9.5", "75", "100"})) << grid;
        EXPECT_EQ(mark(grid), (std::pair<std::string, int>{"calibre", Qt::AscendingOrder})) << grid;
    }
    // A click on the colours leaves the calibre sort and its mark as they were, rather than
    // clearing them.
    click_header("materials_data_grid", "predominant_colours_brush");
    EXPECT_EQ(mark("materials_data_grid"), (std::pair<std::string, int>{"calibre", Qt::AscendingOrder}));
    EXPECT_EQ(column("materials_data_grid", calibre), (texts{"9.5", "75", "100"}));
}

}  // namespace
}  // namespace Skorvan
