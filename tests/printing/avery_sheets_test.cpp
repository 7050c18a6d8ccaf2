// The Avery sheets and cells: their lengths from the sheet constants and the user's adjustments,
// when each adjustment is read, the order cells fill a sheet, and what a sheet refuses.

#include "model/application_settings_utils.h"
#include "printing/avery_page_j8165.h"
#include "printing/avery_page_l7654.h"
#include "printing/recording_label_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace Skorvan {
namespace {

using DataModels::application_settings;
using DataModels::application_settings_utils;
using DataModels::label_settings;
using testing::recording_label_views;

// Builds the two kinds of label sheet from a settings object, changes millimetre adjustments on
// its records, and checks the lengths that come out at 96 units to the inch, so 25.4 mm is 96. A
// test makes a sheet, has it create cells, hands them back through add_label, and reads
// placements() for what was accepted and where. A sheet goes on reading the settings after it is
// made, so an edit's place among these steps decides what it affects. The views object is shared
// by the sheets of a test.
class avery_sheets_test : public ::testing::Test {
protected:
    // The result is dereferenced unchecked, so the name must match a record in the default
    // settings. The reference reaches the live record, so edits show in sheets that already exist.
    label_settings& record(const char* name) { return *settings->find_label_settings(name); }

    template <class Page>
    std::shared_ptr<Page> sheet()
    {
        return std::make_shared<Page>(*settings, views);
    }

    // Fills the sheet until it refuses; the number of cells it took.
    static int fill(avery_page& page)
    {
        // The loop ends only when add_label refuses, so a sheet that never filled up would hang
        // the test. One cell more than the count is created: the refused one.
        int accepted = 0;
        while (page.add_label(page.create_label())) {
            ++accepted;
        }
        return accepted;
    }

    std::shared_ptr<application_settings> settings = application_settings_utils::default_settings();
    recording_label_views views;
};

// Expected lengths of an unadjusted sheet. The pitch runs from one cell's left edge to the next,
// so it includes the gap: 372 + 7 = 379.
struct sheet_lengths {
    const char* name;
    double left, top, cell_width, cell_height, padding, pitch;
};

TEST_F(avery_sheets_test, with_no_adjustments_the_sheets_have_their_own_lengths)
{
    auto j8165 = sheet<avery_page_j8165>();
    auto l7654 = sheet<avery_page_l7654>();
    // The pair type is spelled out because the two get() calls return different pointer types,
    // which a braced list could not deduce. The shared pointers above keep both pages alive during
    // the loop.
    for (auto [page, expected] : {std::pair<avery_page*, sheet_lengths>{j8165.get(), {"Avery J8165", 22, 52, 372, 252, 8, 379}},
                                  std::pair<avery_page*, sheet_lengths>{l7654.get(), {"Avery L7654", 43, 85, 168, 94.3, 4, 179}}}) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(page->name(), expected.name);
        // max_width() and max_height() yield the left and top margins here, not the size of the
        // paper or of a cell.
        EXPECT_EQ(page->max_width(), expected.left);
        EXPECT_EQ(page->max_height(), expected.top);
        fill(*page);
        const auto& first = page->placements().at(0);
        EXPECT_EQ(first.cell->width(), expected.cell_width);
        EXPECT_EQ(first.cell->height(), expected.cell_height);
        EXPECT_EQ(first.cell->padding(), expected.padding);
        // The second cell's x equals the pitch because the first column starts at 0: placements
        // are measured from inside the margins.
        EXPECT_EQ(page->placements().at(1).x, expected.pitch);
        EXPECT_EQ(first.gap_below, 0.0);
    }
    EXPECT_EQ(avery_page_j8165::type_labels_per_sheet(), 8);
    EXPECT_EQ(avery_page_l7654::type_labels_per_sheet(), 40);
    EXPECT_EQ(avery_page_j8165::type_name(), "Avery J8165");
    EXPECT_EQ(avery_page_l7654::type_name(), "Avery L7654");
}

TEST_F(avery_sheets_test, adjustments_move_the_margins_and_negative_sums_count_as_zero)
{
    struct row {
        double left_mm;
        double j8165_left;
        double l7654_left;
    };
    // At 96/25.4 units per mm, 10 mm is about 37.8. So -10 takes 22 below zero, which gives 0, but
    // leaves 43 at about 5.2; -12 takes off about 45.35 and brings both to 0.
    for (const row& r : {row{1, 22 + 3.779527559055118, 43 + 3.779527559055118}, row{-10, 0, 5.204724409448815},
                         row{-12, 0, 0}}) {
        SCOPED_TRACE(r.left_mm);
        record("Avery J8165").set_left_adj_mm(r.left_mm);
        record("Avery L7654").set_left_adj_mm(r.left_mm);
        EXPECT_DOUBLE_EQ(sheet<avery_page_j8165>()->max_width(), r.j8165_left);
        EXPECT_DOUBLE_EQ(sheet<avery_page_l7654>()->max_width(), r.l7654_left);
    }
    // The left adjustment is still -12 from the last row, yet the top margin keeps its 85: the two
    // are adjusted separately.
    EXPECT_EQ(sheet<avery_page_l7654>()->max_height(), 85.0);
}

TEST_F(avery_sheets_test, a_row_adjustment_of_minus_fifty_overlaps_the_rows_and_the_print_goes_on)
{
    // Unlike a margin, a negative gap is kept. 50 mm is about 188.98, so rows 252 high start about
    // 63.02 apart and overlap, and the sheet still takes its 8 cells.
    record("Avery J8165").set_row_adj_mm(-50);
    auto page = sheet<avery_page_j8165>();

    EXPECT_EQ(fill(*page), 8);
    const auto& placements = page->placements();
    EXPECT_DOUBLE_EQ(placements[0].gap_below, -188.9763779527559);
    // With two columns, index 2 opens the second row and index 6 the fourth, three row steps down.
    EXPECT_DOUBLE_EQ(placements[2].y, 252 - 188.9763779527559);
    EXPECT_DOUBLE_EQ(placements[6].y, 3 * (252 - 188.9763779527559));
}

TEST_F(avery_sheets_test, cells_fill_each_row_left_to_right_and_a_full_sheet_refuses_the_next)
{
    auto j8165 = sheet<avery_page_j8165>();
    EXPECT_EQ(fill(*j8165), 8);
    // fill() has already met one refusal; a second attempt must leave the eight placements as they
    // are.
    EXPECT_FALSE(j8165->add_label(j8165->create_label()));
    ASSERT_EQ(j8165->placements().size(), 8U);
    for (int index = 0; index < 8; ++index) {
        const auto& placed = j8165->placements()[static_cast<std::size_t>(index)];
        // Two columns make the row index / 2 and the column index % 2: index 5 is row 2, column 1,
        // at x 379 and y 504.
        EXPECT_EQ(placed.row, index / 2) << index;
        EXPECT_EQ(placed.column, index % 2) << index;
        EXPECT_DOUBLE_EQ(placed.x, (index % 2) * 379.0) << index;
        EXPECT_DOUBLE_EQ(placed.y, (index / 2) * 252.0) << index;
    }

    auto l7654 = sheet<avery_page_l7654>();
    EXPECT_EQ(fill(*l7654), 40);
    EXPECT_EQ(l7654->placements()[4].row, 1);
    EXPECT_EQ(l7654->placements()[4].column, 0);
    // Index 39 is the last cell, 39 = 9 * 4 + 3, so it sits in row 9, column 3.
    EXPECT_DOUBLE_EQ(l7654->placements()[39].x, 3 * 179.0);
    EXPECT_DOUBLE_EQ(l7654->placements()[39].y, 9 * 94.3);
}

TEST_F(avery_sheets_test, a_cell_of_the_other_sheet_is_refused_and_changes_nothing)
{
    auto j8165 = sheet<avery_page_j8165>();
    auto l7654 = sheet<avery_page_l7654>();

    // A refusal must not advance the row and column where the next cell goes. The sheet's own
    // cell, added afterwards, therefore still lands at row 0, column 0.
    EXPECT_FALSE(j8165->add_label(l7654->create_label()));
    EXPECT_FALSE(j8165->add_label(nullptr));
    EXPECT_TRUE(j8165->placements().empty());
    EXPECT_EQ(j8165->row(), 0);
    EXPECT_EQ(j8165->column(), 0);
    ASSERT_TRUE(j8165->add_label(j8165->create_label()));
    EXPECT_EQ(j8165->placements()[0].row, 0);
    EXPECT_EQ(j8165->placements()[0].column, 0);
}

TEST_F(avery_sheets_test, each_adjustment_is_read_when_its_part_is_made)
{
    label_settings& j8165 = record("Avery J8165");
    auto page = sheet<avery_page_j8165>();
    // Margins: read with the sheet.
    j8165.set_left_adj_mm(10);
    j8165.set_top_adj_mm(10);
    EXPECT_EQ(page->max_width(), 22.0);
    EXPECT_EQ(page->max_height(), 52.0);

    // Sizes: read with the cell.
    auto early = page->create_label();
    // The early cell already has its size, so these edits reach the late one alone: 372 + 96 = 468
    // wide and 252 - 96 = 156 high.
    j8165.set_label_width_adj_mm(25.4);
    j8165.set_label_height_adj_mm(-25.4);
    auto late = page->create_label();
    ASSERT_TRUE(page->add_label(early));
    ASSERT_TRUE(page->add_label(late));
    EXPECT_EQ(page->placements()[0].cell->width(), 372.0);
    EXPECT_EQ(page->placements()[1].cell->width(), 468.0);
    EXPECT_EQ(page->placements()[1].cell->height(), 156.0);

    // Gaps: read as each cell is accepted.
    j8165.set_column_adj_mm(25.4);
    j8165.set_row_adj_mm(25.4);
    ASSERT_TRUE(page->add_label(page->create_label()));
    // The first cell was accepted before the gap edits and keeps 7. The third came after them and
    // has 7 + 96 = 103 to its right and 0 + 96 below.
    EXPECT_EQ(page->placements()[0].gap_right, 7.0);
    EXPECT_EQ(page->placements()[2].gap_right, 103.0);
    EXPECT_EQ(page->placements()[2].gap_below, 96.0);
}

TEST_F(avery_sheets_test, without_a_settings_record_or_with_a_non_number_the_sheet_prints_unadjusted)
{
    // These settings hold a record for the L7654 alone, so the J8165 sheet below finds none and
    // must fall back to its own lengths.
    auto only_l7654 = std::make_shared<application_settings>();
    auto l7654_record = std::make_shared<label_settings>();
    l7654_record->set_label_type("Avery L7654");
    // A NaN spreads through any sum it joins, so each adjustment has to be screened before it is
    // added to a margin, a width or a gap.
    l7654_record->set_left_adj_mm(std::numeric_limits<double>::quiet_NaN());
    l7654_record->set_label_width_adj_mm(std::numeric_limits<double>::quiet_NaN());
    l7654_record->set_column_adj_mm(std::numeric_limits<double>::quiet_NaN());
    only_l7654->labels_settings.add(l7654_record);

    avery_page_j8165 j8165(*only_l7654, views);
    EXPECT_EQ(j8165.max_width(), 22.0);
    EXPECT_EQ(fill(j8165), 8);
    EXPECT_EQ(j8165.placements()[1].x, 379.0);

    avery_page_l7654 l7654(*only_l7654, views);
    EXPECT_EQ(l7654.max_width(), 43.0);
    // The margin handed to the view is checked too. The L7654 sheet was made last, so last_sheet
    // is its view.
    EXPECT_EQ(views.last_sheet->left, 43.0);
    EXPECT_EQ(fill(l7654), 40);
    EXPECT_EQ(l7654.placements()[0].cell->width(), 168.0);
    EXPECT_EQ(l7654.placements()[1].x, 179.0);
}

TEST_F(avery_sheets_test, an_unloaded_sheet_lets_its_cells_drop_their_contents_and_settings)
{
    auto page = sheet<avery_page_l7654>();
    auto cell = page->create_label();
    cell->set_body(std::make_shared<print_rectangle>(DataModels::colour(), 1.0, DataModels::colour(), true));
    // A null body adds nothing: the count below stays at one.
    cell->set_body(nullptr);
    ASSERT_TRUE(page->add_label(cell));
    // The local shared pointer also owns the cell, so this reference stays valid whatever the page
    // releases in unloaded().
    const avery_label& placed = *page->placements()[0].cell;
    EXPECT_EQ(placed.bodies().size(), 1U);

    page->unloaded();
    EXPECT_TRUE(placed.bodies().empty());
    EXPECT_FALSE(placed.holds_settings());
}

}  // namespace
}  // namespace Skorvan
