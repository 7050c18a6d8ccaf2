// The script page's grid models offscreen, over the lists of real pages on the bench: which
// changes redraw which rows, a deferred view's one reset, the firing units that announce nothing,
// the tiles in list order, the models following sorts row for row, and the colour swatches as
// painted.
#include "design/qt/script_grid_model.h"

#include "design/qt/script_grid_roles.h"
#include "design/script_grid_columns.h"
#include "materials/qt/colour_swatch_delegate.h"
#include "model/wiring_firing_unit_quellix.h"
#include "platform_qt/qt_test_application.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using testing::script_page_bench;
using texts = std::vector<std::string>;

// Builds grid models over the views and plain lists of a script page, changes the lists or the
// items in them, and checks which Qt model signals come out and what the cells then say. A spy
// records only what is emitted after it is attached, so it is made after the model and the
// starting rows but before the change under test. The helpers turn cells and signals into lists of
// strings, so that one comparison covers content, order and number. The swatch test at the end
// needs no page: it paints a single cell into an image and reads the pixels back.
template <class Row>
texts column_texts(const script_grid_model<Row>& model, int column)
{
    texts shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        shown.push_back(model.data(model.index(row, column), Qt::DisplayRole).toString().toStdString());
    }
    return shown;
}

// The rows each dataChanged signal spanned, when it spanned every column.
texts whole_rows_redrawn(const QSignalSpy& spy, int columns)
{
    texts rows;
    for (const auto& signal : spy) {
        const auto from = signal.at(0).toModelIndex();
        const auto to = signal.at(1).toModelIndex();
        // A signal from (2, 0) to (2, last column) gives "2"; one that is narrower or covers
        // several rows gives "part of row 2" and so fails the comparison. There is one entry per
        // signal, so a row redrawn twice is listed twice.
        rows.push_back(from.row() == to.row() && from.column() == 0 && to.column() == columns - 1
                           ? std::to_string(from.row())
                           : "part of row " + std::to_string(from.row()));
    }
    return rows;
}

// Opens one script page on the bench for each test. The grid models are locals of the tests, so
// they are destroyed before the bench whose lists they watch.
class script_grid_model_test : public ::testing::Test {
protected:
    script_grid_model_test()
    {
        testing::qt_test_application();
        // The area is activated before the script is made, so the new page is one on show and its
        // views are not holding back their refresh.
        bench.area.becomes_active();
        bench.new_script();
    }

    // Index 0 stays the first script even after a test opens a second one.
    script_page& page() { return bench.page(0); }

    // Adds to the list, not to the view, so a sorted view has to find the row's place itself. The
    // returned pointer lets a test rename the position while it is in the list.
    std::shared_ptr<position> add_position(const std::string& name)
    {
        auto p = std::make_shared<position>();
        p->set_position_name(name);
        page().positions_list().add(p);
        return p;
    }

    std::shared_ptr<cue> add_cue(double cue_time, const std::shared_ptr<material_item>& material)
    {
        auto c = std::make_shared<cue>();
        c->set_material(material);
        // Each cue gets its own unnamed position, so the material is the only thing two cues can
        // share.
        c->set_position(std::make_shared<position>());
        c->set_cue_time(cue_time);
        page().script_cue_list().add(c);
        return c;
    }

    // The material is not put in the bench's material list; a grid can reach it only through the
    // cues that hold it.
    static std::shared_ptr<material_item> material_described(const std::string& description)
    {
        auto m = std::make_shared<material_item>();
        m->set_description(description);
        return m;
    }

    script_page_bench bench;
};

TEST_F(script_grid_model_test, a_materials_new_description_redraws_the_whole_rows_of_its_cues)
{
    // One material object serves the first and third cues, with another between them. A single
    // rename must therefore redraw rows 0 and 2 and leave row 1 alone.
    const auto peony = material_described("Peony");
    add_cue(1.0, peony);
    add_cue(2.0, material_described("Comet"));
    add_cue(3.0, peony);
    script_grid_model<cue> cues(page().script_cue_list_view(), script_grid_columns::cues());
    QSignalSpy redrawn(&cues, &QAbstractItemModel::dataChanged);

    peony->set_description("Red peony");
    EXPECT_EQ(whole_rows_redrawn(redrawn, cues.columnCount()), (texts{"0", "2"}))
        << "the cue announces only \"material\", and its row is redrawn whole";
    EXPECT_EQ(column_texts(cues, 0), (texts{"Red peony", "Comet", "Red peony"}));
}

// The first page is hidden behind the second, so its views hold their refresh until it is shown.
TEST_F(script_grid_model_test, shots_redraw_the_materials_row_in_both_grids_of_every_page)
{
    auto material = std::make_shared<material_item>();
    // A blank material takes row 0, so the one that changes stands in row 1 and a redraw of the
    // wrong row would be noticed.
    bench.material.material_items.add(std::make_shared<material_item>());
    bench.material.material_items.add(material);
    // The new script becomes the page on show and hides the first. In the vectors below, indexes 0
    // and 1 belong to the hidden page, 2 and 3 to the shown one.
    bench.new_script();
    std::vector<std::unique_ptr<script_grid_model<material_item>>> grids;  // two per page, the shown page's last
    for (std::size_t p = 0; p < 2; ++p) {
        for (int grid = 0; grid < 2; ++grid) {
            grids.push_back(std::make_unique<script_grid_model<material_item>>(bench.page(p).material_items_view(),
                                                                               script_grid_columns::materials()));
        }
    }
    // The spies are held by pointer because a QObject cannot be copied or moved into a vector.
    std::vector<std::unique_ptr<QSignalSpy>> redrawn;
    std::vector<std::unique_ptr<QSignalSpy>> resets;
    for (const auto& grid : grids) {
        redrawn.push_back(std::make_unique<QSignalSpy>(grid.get(), &QAbstractItemModel::dataChanged));
        resets.push_back(std::make_unique<QSignalSpy>(grid.get(), &QAbstractItemModel::modelReset));
    }
    const int shots = grids[0]->column_of("shots");

    material->set_shots(25.0);
    // Setting the same value again must announce nothing, so the shown grids are expected to have
    // one redraw, not two.
    material->set_shots(25.0);
    for (std::size_t i = 2; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole_rows_redrawn(*redrawn[i], grids[i]->columnCount()), (texts{"1"}))
            << "once: the unchanged value redraws nothing";
        EXPECT_EQ(column_texts(*grids[i], shots), (texts{"0", "25"}));
    }
    // Counts cannot be negative, so a sum of 0 proves that each of the four is 0.
    EXPECT_EQ(redrawn[0]->count() + redrawn[1]->count() + resets[0]->count() + resets[1]->count(), 0);

    // Showing the first page again releases its held refresh: one reset per grid brings in the 25
    // that was set while the page was hidden.
    bench.scripts_menu.select_item(bench.entry_of(bench.page(0)));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(resets[i]->count(), 1) << "the page shown again redraws its grids once";
        EXPECT_EQ(column_texts(*grids[i], shots), (texts{"0", "25"}));
    }
}

TEST_F(script_grid_model_test, a_deferred_view_is_silent_and_then_resets_its_grids_once)
{
    const auto first = add_position("A");
    script_grid_model<position> grid(page().positions_list_view(), script_grid_columns::positions());
    // The tester checks the model's signals and indexes against Qt's rules as they happen, and
    // aborts the run on the first breach.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&grid, &QAbstractItemModel::rowsRemoved);
    QSignalSpy redrawn(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    {
        // The refresh is held while this object lives; the closing brace of the block releases it,
        // and the single reset comes then.
        auto quiet = page().positions_list_view().defer_refresh();
        add_position("B");
        add_position("C");
        first->set_position_name("Z");
        // The list runs Z, B, C at this point, so B goes. The list now has two items while the
        // grid still reports the one row it had before the hold.
        page().positions_list().remove_at(1);
        EXPECT_EQ(inserted.count() + removed.count() + redrawn.count() + resets.count(), 0);
        EXPECT_EQ(grid.rowCount(), 1) << "the grid keeps the rows it was shown";
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count() + removed.count() + redrawn.count(), 0);
    EXPECT_EQ(column_texts(grid, 0), (texts{"Z", "C"}));
}

TEST_F(script_grid_model_test, a_firing_units_row_keeps_its_texts_until_the_wire_up_rebuilds_the_list)
{
    auto& units = page().script_wiring().all_firing_units;
    auto unit = std::make_shared<wiring_firing_unit_quellix>();
    unit->firing_address = 0;
    // The fields are set directly, before the unit joins the list, so they are part of the
    // starting state.
    unit->wiring_group = "North";
    units.add(unit);
    script_grid_model<wiring_firing_unit> grid(page().firing_units_list_view(), script_grid_columns::firing_units());
    QSignalSpy redrawn(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);

    unit->set_wiring_group("South");
    EXPECT_EQ(redrawn.count() + resets.count(), 0) << "a firing unit announces nothing";
    {
        // Holding the refresh around the clear and the add makes the rebuild arrive as one reset.
        // The same unit goes back in, and only the rebuild makes its new group visible.
        auto quiet = page().firing_units_list_view().defer_refresh();
        units.clear();
        units.add(unit);
    }
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(column_texts(grid, 0), (texts{"1"}));
    EXPECT_EQ(column_texts(grid, 1), (texts{"South"}));
}

TEST_F(script_grid_model_test, a_printed_connection_shows_yes_at_once)
{
    auto connection = std::make_shared<wiring_connection>();
    page().script_wiring().current_connections.add(connection);
    script_grid_model<wiring_connection> grid(page().wiring_connections_list_view(), script_grid_columns::wiring_connections());
    // The column is looked up by its tag, so the test does not depend on where the column stands.
    const int printed = grid.column_of("printed_state");
    EXPECT_EQ(column_texts(grid, printed), (texts{"NO"}));
    QSignalSpy redrawn(&grid, &QAbstractItemModel::dataChanged);
    connection->set_printed(true);
    // One call announces two properties and each redraws the whole row, hence row 0 twice.
    EXPECT_EQ(whole_rows_redrawn(redrawn, grid.columnCount()), (texts{"0", "0"})) << "for \"printed\" and \"printed_state\"";
    EXPECT_EQ(column_texts(grid, printed), (texts{"YES"}));
}

TEST_F(script_grid_model_test, the_model_follows_inserts_removals_moves_and_sorts_row_for_row)
{
    // B goes in before A so that the first sort has something to change.
    add_position("B");
    add_position("A");
    script_grid_model<position> table(page().positions_list_view(), script_grid_columns::positions());
    script_grid_model<position> print(page().positions_list_view(), script_grid_columns::positions_print());
    script_grid_model<position> tiles(page().positions_list_view(), script_grid_columns::position_tiles());
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy moved(&table, &QAbstractItemModel::rowsMoved);
    // Compares all three models with the view's own rows, so a model that missed a signal fails at
    // the step where it fell behind.
    const auto agree = [&] {
        texts view_rows;
        for (const auto& p : page().positions_list_view().rows()) {
            view_rows.push_back(p->position_name());
        }
        EXPECT_EQ(column_texts(table, 0), view_rows);
        EXPECT_EQ(column_texts(print, 0), view_rows);
        EXPECT_EQ(column_texts(tiles, 0), view_rows);
    };

    page().positions_data_grid_sorting("position_name");
    agree();
    EXPECT_EQ(column_texts(table, 0), (texts{"A", "B"}));
    const auto d = add_position("D");
    add_position("C");
    agree();
    // A digit sorts before the letters, so the row shown last, D, moves to the top: A, B, C, D
    // becomes 0, A, B, C with one move.
    d->set_position_name("0");
    EXPECT_EQ(moved.count(), 1) << "a renamed position moves to its sorted place";
    agree();
    // The index counts in list order, not sorted order. The list is B, A, 0, C, so B is removed
    // although the grid shows "0" first.
    page().positions_list().remove_at(0);
    agree();
    // The second click on the same column turns the order round, which gives C, A, 0.
    page().positions_data_grid_sorting("position_name");
    agree();
    EXPECT_EQ(column_texts(tiles, 0), (texts{"C", "A", "0"}));
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, script_grid_column_tag_role).toString(), "position_name");
}

TEST_F(script_grid_model_test, tiles_over_a_plain_list_stand_in_list_order_so_row_n_is_group_n)
{
    // This model stands directly on the collection, with no sortable view between, so row and
    // group number cannot drift apart.
    script_grid_model<material_safety_group_item> groups(bench.material_groups, script_grid_columns::material_safety_group_tiles());
    ASSERT_EQ(groups.rowCount(), 4);
    for (int row = 0; row < groups.rowCount(); ++row) {
        // Compares the items themselves, not their texts, so two groups with equal names could not
        // hide a wrong order.
        EXPECT_EQ(groups.row_at(row), bench.material_groups[static_cast<std::size_t>(row)]);
        EXPECT_TRUE(column_texts(groups, 0)[static_cast<std::size_t>(row)].starts_with(std::to_string(row) + "\n"));
    }
    // The same kind of tiles over a list that grows: the added position must arrive as one
    // inserted row.
    script_grid_model<position> sequence_positions(page().sequence_positions_list(), script_grid_columns::position_tiles());
    QSignalSpy inserted(&sequence_positions, &QAbstractItemModel::rowsInserted);
    auto p = std::make_shared<position>();
    p->set_position_name("Left");
    page().sequence_positions_list().add(p);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(column_texts(sequence_positions, 0), (texts{"Left"}));
}

// The swatch cell as the delegate paints it: the rectangle inside a one-pixel outline.
QImage painted_swatch(const std::vector<std::uint32_t>& colours)
{
    observable_collection<material_item> list;
    auto material = std::make_shared<material_item>();
    material->set_predominant_colours(colours);
    list.add(material);
    const script_grid_model<material_item> model(list, script_grid_columns::materials());
    const colour_swatch_delegate delegate(script_grid_swatch_role);
    QImage image(96, 30, QImage::Format_ARGB32);
    // The image starts fully transparent, so a pixel the delegate leaves alone reads back with
    // alpha 0 and can be told from a painted one.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 96, 30);
    delegate.paint(&painter, option, model.index(0, static_cast<int>(script_grid_columns::materials_swatch_column)));
    // Painting is ended before the image is read, so that the drawing is complete and the painter
    // no longer holds the image.
    painter.end();
    // The fill from x = 4 to 91 (the outline at 3 and 92), on the middle line.
    return image.copy(4, 15, 88, 1);
}

TEST(script_grid_swatch_test, a_swatch_is_white_without_colours_in_equal_bands_with_them_and_clear_where_alpha_is_0)
{
    testing::qt_test_application();
    const QImage none = painted_swatch({});
    for (int x = 0; x < none.width(); ++x) {
        EXPECT_EQ(none.pixel(x, 0), 0xFFFFFFFFU) << x;
    }

    const QImage bands = painted_swatch({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    std::vector<int> widths(3, 0);
    for (int x = 0; x < bands.width(); ++x) {
        const QRgb pixel = bands.pixel(x, 0);
        // Only the three exact colours count. A blended pixel at an edge gives -1 and is left out,
        // which makes its band come up short.
        const int band = pixel == 0xFFFF0000 ? 0 : pixel == 0xFF00FF00 ? 1 : pixel == 0xFF0000FF ? 2 : -1;
        if (band >= 0) {
            ++widths[static_cast<std::size_t>(band)];
        }
        EXPECT_LE(band, 2);
    }
    EXPECT_EQ(bands.pixel(0, 0), 0xFFFF0000U) << "red on the left";
    EXPECT_EQ(bands.pixel(bands.width() - 1, 0), 0xFF0000FFU) << "blue on the right";
    for (const int width : widths) {
        // The strip is 88 pixels wide and 88 / 3 is 29 in whole numbers, so widths of 28 to 30
        // pass, such as 29, 30 and 29.
        EXPECT_NEAR(width, bands.width() / 3, 1) << "three equal bands with hard edges";
    }

    // The colour is red with alpha 0. The middle pixel must stay transparent, which also shows
    // that no white base is painted under a swatch that has colours.
    const QImage clear = painted_swatch({0x00FF0000});
    EXPECT_EQ(qAlpha(clear.pixel(clear.width() / 2, 0)), 0);
}

}  // namespace
}  // namespace Skorvan
