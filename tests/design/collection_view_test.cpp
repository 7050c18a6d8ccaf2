/*
 * Checks that a view shows the right rows of a list and announces each change once, with the right
 * kind and row. The fixture joins a list, its view and a recorder of announcements; tests change
 * the list or an item and then compare both the names shown and the recorded changes. Setting up a
 * sort or filter announces a reset of its own, so tests usually clear the record before the steps
 * they want to check. Deferral, detaching and items without announcements are covered as well.
 */
#include "design/collection_view.h"

#include "model/bindable.h"
#include "model/observable_collection.h"
#include "model/culture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::SortDirection;

// A row with one text and one number, whose setters announce under "name" and "value". The sorts
// below use the same names, which ties an announced change to the sort key.
class row_item : public bindable {
public:
    row_item(std::string name, double value) : name_(std::move(name)), value_(value) {}

    const std::string& name() const { return name_; }
    double value() const { return value_; }
    void set_name(std::string value) { set_property(name_, std::move(value), "name"); }
    void set_value(double value) { set_property(value_, value, "value"); }

private:
    std::string name_;
    double value_;
};

using item = std::shared_ptr<row_item>;

// Orders texts ignoring the case of ASCII letters, so a test can tell it from byte order.
class case_blind_culture final : public culture {
public:
    const culture_conventions& conventions() const override { return conventions_; }
    std::string to_upper(std::string_view text) const override { return std::string(text); }
    std::string to_lower(std::string_view text) const override
    {
        std::string lower(text);
        // Works byte by byte and changes only A to Z, so the bytes of other UTF-8 characters pass
        // through as they are.
        for (auto& c : lower) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return lower;
    }
    // "A" and "a" compare as equal here, which leaves their order to their places in the list.
    int compare(std::string_view a, std::string_view b) const override { return to_lower(a).compare(to_lower(b)); }

private:
    culture_conventions conventions_;
};

struct view_fixture {
    // The callback holds the address of this fixture, so a fixture must stay where it was built
    // and not be copied or moved.
    view_fixture() : view(list)
    {
        hook = view.ViewChanged.subscribe(
            [this](const collection_view<row_item>&, const view_change& change) { changes.push_back(change); });
    }

    // Hands back the item the list now shares, so that a test can change it later and watch the
    // view react.
    item add(std::string name, double value)
    {
        auto made = std::make_shared<row_item>(std::move(name), value);
        list.add(made);
        return made;
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (const auto& row : view.rows()) {
            shown.push_back(row->name());
        }
        return shown;
    }

    void sort_by_value(SortDirection direction = SortDirection::Ascending)
    {
        view.sort_by_number("value", [](const row_item& r) { return r.value(); }, direction);
    }

    // The order of the members matters: the view is built on the list, and the hook comes last so
    // that it is dropped first, before the record it writes to is destroyed.
    observable_collection<row_item> list;
    collection_view<row_item> view;
    std::vector<view_change> changes;
    subscription hook;
};

view_change reset() { return {view_change_kind::reset, 0, 0}; }
view_change inserted(std::size_t row) { return {view_change_kind::insert, row, row}; }
view_change removed(std::size_t row) { return {view_change_kind::remove, row, row}; }
// The new row is stored first and the old one last, so moved(2, 0) becomes {move, 0, 2}. The other
// kinds carry the same row twice.
view_change moved(std::size_t from, std::size_t to) { return {view_change_kind::move, to, from}; }
view_change changed(std::size_t row) { return {view_change_kind::row_changed, row, row}; }

TEST(collection_view_test, without_filter_or_sort_it_shows_the_list_and_follows_each_change_with_one_announcement)
{
    view_fixture f;
    const auto a = f.add("a", 1);
    const auto b = f.add("b", 2);
    f.list.insert(0, std::make_shared<row_item>("c", 3));
    EXPECT_EQ(f.names(), (std::vector<std::string>{"c", "a", "b"}));
    // The rows are c, a, b at this point, so a leaves from row 1. After the move b stands at row
    // 0, where both its value change and its replacement by d are announced. A replacement counts
    // as a changed row, not as a removal and an insertion.
    f.list.remove(a);
    f.list.move(1, 0);
    b->set_value(5);
    f.list.set(0, std::make_shared<row_item>("d", 4));
    EXPECT_EQ(f.names(), (std::vector<std::string>{"d", "c"}));
    EXPECT_EQ(f.changes, (std::vector<view_change>{inserted(0), inserted(1), inserted(0), removed(1), moved(1, 0),
                                                   changed(0), changed(0)}));
    f.list.clear();
    EXPECT_EQ(f.view.count(), 0U);
    EXPECT_EQ(f.changes.back(), reset());
}

TEST(collection_view_test, a_sorted_view_places_each_addition_and_moves_a_row_whose_key_changed)
{
    view_fixture f;
    f.sort_by_value();
    f.changes.clear();
    const auto a = f.add("a", 5);
    const auto b = f.add("b", 1);
    const auto c = f.add("c", 3);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"b", "c", "a"}));
    c->set_value(0);   // to the top
    b->set_value(2);   // stays between c and a
    a->set_value(-1);  // from the bottom to the top
    c->set_name("c2"); // key unchanged
    EXPECT_EQ(f.names(), (std::vector<std::string>{"a", "c2", "b"}));
    // A row that changes place announces only the move; one that keeps its place announces only
    // the change. When a drops from 5 to -1, it passes b and c in a single move from row 2 to row
    // 0.
    EXPECT_EQ(f.changes, (std::vector<view_change>{inserted(0), inserted(0), inserted(1), moved(1, 0), changed(1),
                                                   moved(2, 0), changed(1)}));
    f.list.remove(b);
    EXPECT_EQ(f.changes.back(), removed(2));
}

TEST(collection_view_test, ties_stay_in_list_order_in_either_direction)
{
    view_fixture f;
    f.add("first", 1);
    f.add("second", 2);
    f.add("third", 1);
    f.sort_by_value(SortDirection::Descending);
    // Descending order turns the keys round but not the ties: first still stands before third.
    EXPECT_EQ(f.names(), (std::vector<std::string>{"second", "first", "third"}));
    f.sort_by_value(SortDirection::Ascending);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"first", "third", "second"}));
    // A tie added at the front of the list goes before the others of its key.
    f.list.insert(0, std::make_shared<row_item>("zeroth", 1));
    EXPECT_EQ(f.names(), (std::vector<std::string>{"zeroth", "first", "third", "second"}));
    // Moving an item in the list reorders it among its ties.
    f.list.move(0, 2);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"first", "zeroth", "third", "second"}));
    // The item moved from 0 to 2 in the list, past first and second. Only first shares its key, so
    // in the view it moves just one row.
    EXPECT_EQ(f.changes.back(), moved(0, 1));
    f.view.clear_sort();
    EXPECT_EQ(f.names(), (std::vector<std::string>{"first", "second", "zeroth", "third"}));
    EXPECT_FALSE(f.view.sort_property().has_value());
}

TEST(collection_view_test, texts_sort_by_the_culture_and_numbers_by_value)
{
    view_fixture f;
    f.add("b", 10);
    f.add("A", 9);
    f.add("C", 100);
    f.add("a", 2);
    f.changes.clear();
    f.view.sort_by_text("name", [](const row_item& r) { return r.name(); }, SortDirection::Ascending,
                        std::make_shared<case_blind_culture>());
    // Byte order would give A, C, a, b. With case ignored A and a tie, and A comes first because
    // it was added first.
    EXPECT_EQ(f.names(), (std::vector<std::string>{"A", "a", "b", "C"}));
    EXPECT_EQ(f.view.sort_property(), "name");
    f.sort_by_value(SortDirection::Descending);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"C", "b", "A", "a"}));
    EXPECT_EQ(f.changes, (std::vector<view_change>{reset(), reset()}));
}

TEST(collection_view_test, an_item_whose_filter_outcome_changes_is_dropped_or_added_where_it_belongs)
{
    view_fixture f;
    f.sort_by_value();
    f.view.set_filter([](const row_item& r) { return r.value() >= 0; });
    f.changes.clear();
    const auto a = f.add("a", 1);
    const auto hidden = f.add("hidden", -1);
    const auto b = f.add("b", 3);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"a", "b"}));
    // The value 2 passes the filter and belongs between a (1) and b (3), so the item appears as an
    // insertion at row 1.
    hidden->set_value(2);
    a->set_value(-5);
    f.list.remove(hidden);
    b->set_value(-3);
    f.list.add(std::make_shared<row_item>("c", -2));
    // Adding "hidden" at -1 and "c" at -2 leaves no trace. Each item that stops passing the filter
    // is announced as a plain removal.
    EXPECT_EQ(f.changes, (std::vector<view_change>{inserted(0), inserted(1), inserted(1), removed(0), removed(0),
                                                   removed(0)}));
    EXPECT_EQ(f.view.count(), 0U);
}

TEST(collection_view_test, a_deferred_view_keeps_its_rows_silently_and_the_last_of_two_releases_resets_once)
{
    view_fixture f;
    f.sort_by_value();
    const auto a = f.add("a", 1);
    f.changes.clear();
    auto outer = f.view.defer_refresh();
    auto inner = f.view.defer_refresh();
    f.add("b", 0);
    a->set_value(7);
    f.view.set_filter([](const row_item& r) { return r.value() < 5; });
    // The old row stays although a is now 7 and the new filter wants less than 5; neither is
    // applied before the last release.
    EXPECT_EQ(f.names(), (std::vector<std::string>{"a"}));
    inner.release();
    EXPECT_TRUE(f.changes.empty());
    EXPECT_EQ(f.names(), (std::vector<std::string>{"a"}));
    outer.release();
    EXPECT_EQ(f.changes, (std::vector<view_change>{reset()}));
    // One rebuild takes in all three changes: b passes with 0 and a drops out with 7.
    EXPECT_EQ(f.names(), (std::vector<std::string>{"b"}));
    // Released again, or released after the view went, nothing happens.
    outer.release();
    EXPECT_EQ(f.changes.size(), 1U);
}

TEST(collection_view_test, a_deferral_with_no_change_meanwhile_ends_without_a_reset)
{
    view_fixture f;
    f.add("a", 1);
    f.changes.clear();
    {
        auto quiet = f.view.defer_refresh();
        EXPECT_TRUE(f.view.deferred());
    }
    EXPECT_FALSE(f.view.deferred());
    EXPECT_TRUE(f.changes.empty());
    // After the deferral the view is back to announcing single changes, here an insertion at row
    // 1.
    f.add("b", 2);
    EXPECT_EQ(f.changes, (std::vector<view_change>{inserted(1)}));
}

TEST(collection_view_test, a_deferral_may_outlive_its_view_and_a_detached_view_follows_nothing)
{
    // Declared outside the block so that it is released only after the view is gone, with a change
    // still pending.
    refresh_deferral left_over;
    {
        view_fixture f;
        left_over = f.view.defer_refresh();
        f.add("a", 1);
    }
    left_over.release();

    view_fixture f;
    f.add("a", 1);
    f.changes.clear();
    f.view.detach();
    f.add("b", 2);
    // The detached view is empty and no longer reaches the list, so neither the addition nor this
    // refresh brings rows back, and one reset is all that is recorded.
    f.view.refresh();
    EXPECT_EQ(f.view.count(), 0U);
    EXPECT_EQ(f.changes, (std::vector<view_change>{reset()}));
}

// Items that announce nothing are held without hooks.
struct plain_record {
    // A change to this number is announced to nobody; the view reads it when the sort is applied.
    int number = 0;
};

TEST(collection_view_test, a_list_of_records_that_announce_nothing_can_be_viewed)
{
    observable_collection<plain_record> records;
    collection_view<plain_record> view(records);
    records.add(std::make_shared<plain_record>(plain_record{2}));
    records.add(std::make_shared<plain_record>(plain_record{1}));
    view.sort_by_number("number", [](const plain_record& r) { return r.number; }, SortDirection::Ascending);
    ASSERT_EQ(view.count(), 2U);
    EXPECT_EQ(view[0]->number, 1);
}

}  // namespace
}  // namespace Skorvan
