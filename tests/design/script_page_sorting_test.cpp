// The grids' column sorting on a script page: the click cycle, one column per view, shared views
// sorting and marking every grid they feed, texts in the user's culture and numbers by value, and
// the cue count following the cue view's filter.
#include "design/script_page.h"

#include "model/invariant_culture.h"
#include "model/merge_cultures.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan {
namespace {

using namespace DataModels;
using testing::recording_script_page_view;
using testing::script_page_bench;
using names = std::vector<std::string>;
// A grid's sort mark: the column and its direction.
using mark = std::pair<std::string, grid_sort_direction>;

// Collects what read returns for each row, in the order the view shows them, so that a whole sort
// is compared as one list. The result is a copy: it must be taken again after a click, while a
// reference to the view itself stays current.
template <class Row, class Read>
names shown(const collection_view<Row>& view, Read read)
{
    names rows;
    for (const auto& row : view.rows()) {
        rows.push_back(read(*row));
    }
    return rows;
}

std::string name_of(const position& p) { return p.position_name(); }

// A culture that orders letters ignoring case, as people read them.
class case_blind_culture final : public invariant_culture {
public:
    // Both texts are lowered before the comparison, so "Banana" falls between "apple" and
    // "cherry". Compared by their bytes, the capital B (66) would come before the small a (97).
    // Texts that differ only in case compare as equal.
    int compare(std::string_view a, std::string_view b) const override
    {
        const std::string x = to_lower(a);
        const std::string y = to_lower(b);
        return x.compare(y);
    }
};

// Installs the case-blind culture for as long as the object lives. The installed lookup is shared
// by the whole program, so it must go again at the end of the test, even when an assertion leaves
// the test early.
class installed_culture {
public:
    installed_culture()
    {
        // Answers with the same culture for the current user and for any name asked for, so it
        // makes no difference which way the sorting looks it up.
        struct lookup final : culture_lookup {
            std::shared_ptr<const culture> current() const override { return user; }
            std::shared_ptr<const culture> find(std::string_view) const override { return user; }
            std::shared_ptr<const culture> user = std::make_shared<case_blind_culture>();
        };
        merge_cultures::install(std::make_shared<lookup>());
    }
    ~installed_culture() { merge_cultures::install(nullptr); }
    // A copy would uninstall the culture in its own destructor while the first object still counts
    // on it.
    installed_culture(const installed_culture&) = delete;
    installed_culture& operator=(const installed_culture&) = delete;
};

class script_page_sorting_test : public ::testing::Test {
protected:
    // The area is shown before the script is made, so each test starts with one shown page, which
    // the accessors below reach at index 0.
    script_page_sorting_test()
    {
        bench.area.becomes_active();
        bench.new_script();
    }

    script_page& page() { return bench.page(0); }
    recording_script_page_view& view() { return bench.view(0); }
    // Reads the mark the view last received for a grid. The lookup with [] adds an empty entry for
    // a grid that has none, so a test that wants to prove a grid was never marked must ask
    // contains before it calls this.
    mark mark_of(const std::string& grid)
    {
        const auto& shown = view().sort_indicators[grid];
        return {shown.column_tag, shown.order};
    }

    // The names go in as given, and that becomes the list order which an unsorted view falls back
    // to.
    void add_positions(const names& position_names)
    {
        for (const auto& name : position_names) {
            auto p = std::make_shared<position>();
            p->set_position_name(name);
            page().positions_list().add(p);
        }
    }

    // The cue gets its material, position and time before it joins the list, so the page sees one
    // finished cue arrive and not a series of edits. Each cue has a material of its own, even when
    // descriptions repeat.
    std::shared_ptr<cue> add_cue(double cue_time, const std::string& description, double calibre)
    {
        auto material = std::make_shared<material_item>();
        material->set_description(description);
        material->set_calibre(calibre);
        auto c = std::make_shared<cue>();
        c->set_material(material);
        c->set_position(std::make_shared<position>());
        c->set_cue_time(cue_time);
        page().script_cue_list().add(c);
        return c;
    }

    // A cue without a material description reads as an empty text, so the list keeps one entry for
    // each shown row.
    names cue_descriptions(const collection_view<cue>& cues)
    {
        return shown(cues, [](const cue& c) { return c.material_description().value_or(""); });
    }

    script_page_bench bench;
};

TEST_F(script_page_sorting_test, three_clicks_sort_up_then_down_then_give_the_list_order_back_without_a_mark)
{
    // This order is neither ascending nor descending, so the three states A B C, C B A and B A C
    // cannot be mistaken for one another.
    add_positions({"B", "A", "C"});
    const auto& rows = page().positions_list_view();

    page().positions_data_grid_sorting("position_name");
    EXPECT_EQ(shown(rows, name_of), (names{"A", "B", "C"}));
    EXPECT_EQ(mark_of("positions_data_grid"), (mark{"position_name", grid_sort_direction::ascending}));

    page().positions_data_grid_sorting("position_name");
    EXPECT_EQ(shown(rows, name_of), (names{"C", "B", "A"}));
    EXPECT_EQ(mark_of("positions_data_grid"), (mark{"position_name", grid_sort_direction::descending}));

    page().positions_data_grid_sorting("position_name");
    EXPECT_EQ(shown(rows, name_of), (names{"B", "A", "C"}));
    // Only the direction is compared here; which column name goes with a cleared mark is left
    // open.
    EXPECT_EQ(mark_of("positions_data_grid").second, grid_sort_direction::none);
    EXPECT_FALSE(rows.sort_property().has_value());
}

TEST_F(script_page_sorting_test, a_click_on_another_column_clears_the_first_and_starts_its_own_cycle)
{
    auto& wiring = page().script_wiring().current_connections;
    // By address the rows run C (1), B (2), A (3), which is also the descending order of the
    // descriptions. The mark is therefore what shows that the second column has taken over.
    const std::vector<std::pair<std::string, std::uint16_t>> connections{{"B", 2}, {"A", 3}, {"C", 1}};
    for (const auto& [description, address] : connections) {
        auto c = std::make_shared<wiring_connection>();
        c->set_material_description(description);
        c->set_firing_address(address);
        wiring.add(c);
    }
    const auto& rows = page().wiring_connections_list_view();
    // Reads the view anew at each call, so the same lambda serves after every click.
    const auto descriptions = [&] {
        return shown(rows, [](const wiring_connection& c) { return c.material_description().value_or(""); });
    };

    // Two clicks bring the first column to descending, one step before its cycle would end.
    page().wiring_connections_grid_sorting("material_description");
    page().wiring_connections_grid_sorting("material_description");
    EXPECT_EQ(descriptions(), (names{"C", "B", "A"}));
    page().wiring_connections_grid_sorting("firing_address_display");
    EXPECT_EQ(descriptions(), (names{"C", "B", "A"})) << "addresses 1, 2, 3 ascending, whatever came before";
    EXPECT_EQ(mark_of("wiring_connections_data_grid"), (mark{"firing_address_display", grid_sort_direction::ascending}));
    // Had the column kept its place in the cycle, this click would be its third and give the list
    // order B, A, C without a mark. A, B, C shows that the other column's click reset it.
    page().wiring_connections_grid_sorting("material_description");
    EXPECT_EQ(descriptions(), (names{"A", "B", "C"})) << "the first column starts again from ascending";
    EXPECT_EQ(mark_of("wiring_connections_data_grid"), (mark{"material_description", grid_sort_direction::ascending}));
}

TEST_F(script_page_sorting_test, a_positions_sort_orders_the_one_view_of_all_three_position_elements_and_marks_both_grids)
{
    add_positions({"B", "A"});
    // The sources are an optional, so the test must stop here if the page never handed them over;
    // the next line dereferences it.
    ASSERT_TRUE(view().sources.has_value());
    const auto& handed_over = view().sources->positions_list_view;
    // Addresses are compared, not contents: two equal views would pass a comparison of rows and
    // still sort apart.
    EXPECT_EQ(&handed_over, &page().positions_list_view()) << "both grids and the tiles show this one view";

    page().positions_data_grid_sorting("position_name");
    EXPECT_EQ(shown(handed_over, name_of), (names{"A", "B"}));
    const mark ascending{"position_name", grid_sort_direction::ascending};
    EXPECT_EQ(mark_of("positions_data_grid"), ascending);
    EXPECT_EQ(mark_of("positions_print_data_grid"), ascending) << "the mark belongs to the view";
}

TEST_F(script_page_sorting_test, a_materials_sort_orders_and_marks_both_materials_grids)
{
    // The list order 100, 75, 9.5 is also the order of the numbers as texts, since "1" comes
    // before "7" and "7" before "9". Only a sort by value turns it round.
    for (const double calibre : {100.0, 75.0, 9.5}) {
        auto m = std::make_shared<material_item>();
        m->set_calibre(calibre);
        bench.material.material_items.add(m);
    }
    page().materials_data_grid_sorting("calibre");
    EXPECT_EQ(shown(view().sources->material_items_view, [](const material_item& m) { return std::to_string(m.calibre()); }),
              (names{"9.500000", "75.000000", "100.000000"}))
        << "numbers by value, not by their text";
    const mark ascending{"calibre", grid_sort_direction::ascending};
    EXPECT_EQ(mark_of("materials_data_grid"), ascending);
    EXPECT_EQ(mark_of("sequence_positions_cue_materials_data_grid"), ascending);

    // A click on a column that cannot sort must not count as a step in the cycle or clear
    // anything: the calibre sort and both marks stay as they were.
    page().materials_data_grid_sorting("predominant_colours_brush");
    EXPECT_EQ(mark_of("materials_data_grid"), ascending) << "the colours do not sort and leave the marks";
    EXPECT_EQ(page().material_items_view().sort_property(), "calibre");
}

TEST_F(script_page_sorting_test, texts_sort_in_the_users_culture)
{
    // Must live until the rows have been sorted and read. The fixture made the page before this
    // line, so the page has to pick up a culture that was installed after its own creation.
    const installed_culture user_culture;
    add_positions({"cherry", "Banana", "apple"});
    page().positions_data_grid_sorting("position_name");
    EXPECT_EQ(shown(page().positions_list_view(), name_of), (names{"apple", "Banana", "cherry"}));
}

TEST_F(script_page_sorting_test, equal_values_keep_the_list_order_both_ways)
{
    // The two cues of calibre 75 stand in the list as first, third, but their times of 3 and 2
    // would put third before first. The expected order thus also shows that the times do not break
    // the tie.
    add_cue(3.0, "first", 75.0);
    add_cue(1.0, "second", 50.0);
    add_cue(2.0, "third", 75.0);
    const auto& rows = page().material_position_list_view();
    page().material_position_grid_sorting("material_calibre");
    EXPECT_EQ(cue_descriptions(rows), (names{"second", "first", "third"}));
    page().material_position_grid_sorting("material_calibre");
    // Descending is not the ascending result reversed, which would give third, first, second. The
    // equal rows keep their list order and only the cue of calibre 50 moves to the end.
    EXPECT_EQ(cue_descriptions(rows), (names{"first", "third", "second"}));
}

TEST_F(script_page_sorting_test, the_cues_start_by_time_unmarked_and_a_third_click_gives_the_cue_lists_order)
{
    // Times 3, 1, 2 give three distinct orders: early, middle, late ascending, the reverse of that
    // descending, and late, early, middle as added.
    add_cue(3.0, "late", 75.0);
    add_cue(1.0, "early", 75.0);
    add_cue(2.0, "middle", 75.0);
    const auto& cues = page().script_cue_list_view();
    EXPECT_EQ(cue_descriptions(cues), (names{"early", "middle", "late"}));
    // This has to come before the first mark_of for the grid, which would itself create the entry.
    EXPECT_FALSE(view().sort_indicators.contains("cues_data_grid"));

    // The rows already stand in this order, yet the first click still means ascending: the
    // starting sort is not counted as a step in the cycle.
    page().cues_data_grid_sorting("cue_time");
    EXPECT_EQ(mark_of("cues_data_grid"), (mark{"cue_time", grid_sort_direction::ascending}));
    page().cues_data_grid_sorting("cue_time");
    EXPECT_EQ(cue_descriptions(cues), (names{"late", "middle", "early"}));
    page().cues_data_grid_sorting("cue_time");
    // The third click also drops the time sort the view began with, so the rows stand as they were
    // added and not by time.
    EXPECT_EQ(cue_descriptions(cues), (names{"late", "early", "middle"}));
    EXPECT_EQ(mark_of("cues_data_grid").second, grid_sort_direction::none);
}

TEST_F(script_page_sorting_test, the_cue_count_follows_the_cue_views_filter)
{
    add_cue(1.0, "Peony", 75.0);
    add_cue(2.0, "Comet", 50.0);
    add_cue(3.0, "Peony", 100.0);
    EXPECT_EQ(view().cue_count, 3U);
    // The filter is set on the view itself, and the page has to pass the new count on: two of the
    // three cues are Peony.
    page().script_cue_list_view().set_filter([](const cue& c) { return c.material_description() == "Peony"; });
    EXPECT_EQ(view().cue_count, 2U);
    // Sorting rearranges the rows but must neither drop the filter nor count the hidden cue again.
    page().cues_data_grid_sorting("material_description");
    EXPECT_EQ(view().cue_count, 2U);
    // The filter also applies to cues added later: this Comet leaves the count at 2, the Peony
    // after it raises it to 3.
    add_cue(4.0, "Comet", 50.0);
    EXPECT_EQ(view().cue_count, 2U);
    add_cue(5.0, "Peony", 50.0);
    EXPECT_EQ(view().cue_count, 3U);
}

TEST_F(script_page_sorting_test, every_report_grid_sorts_its_own_view_and_marks_its_grid)
{
    // The lists hold no rows here. What is tested is the route from each click handler to its own
    // view and its own grid's mark, so a handler wired to another grid's view would show up as a
    // wrong sort property.
    page().firing_units_grid_sorting("wiring_group");
    page().mortar_pick_list_grid_sorting("quantity");
    page().classification_weights_grid_sorting("classification");
    page().pick_list_grid_sorting("sub_total_price");
    page().obsolete_wiring_connections_grid_sorting("cue_terminal_display");
    page().material_position_grid_sorting("position_name");
    EXPECT_EQ(page().firing_units_list_view().sort_property(), "wiring_group");
    EXPECT_EQ(page().mortar_pick_list_view().sort_property(), "quantity");
    EXPECT_EQ(page().classification_weights_view().sort_property(), "classification");
    EXPECT_EQ(page().pick_list_view().sort_property(), "sub_total_price");
    EXPECT_EQ(page().obsolete_wiring_connections_list_view().sort_property(), "cue_terminal_display");
    EXPECT_EQ(page().material_position_list_view().sort_property(), "position_name");
    // Both views show cues, so this one would have changed to "position_name" if the two shared a
    // view.
    EXPECT_EQ(page().script_cue_list_view().sort_property(), "cue_time") << "the material positions have a view of their own";
    for (const char* grid : {"firing_units_data_grid", "mortar_pick_list_data_grid", "classification_weights_data_grid",
                             "pick_list_data_grid", "obsolete_wiring_connections_data_grid", "material_position_data_grid"}) {
        EXPECT_EQ(mark_of(grid).second, grid_sort_direction::ascending) << grid;
    }
}

}  // namespace
}  // namespace Skorvan
