/*
 * Checks how a change travels from an item to the observers of a list. A bindable setter raises
 * PropertyChanged when the value differs, and a list subscribes to the items it holds and passes
 * each such change on as a replace through CollectionChanged. Both rest on event, whose
 * subscription tokens end a hook when they are reset or destroyed. The event tests fix the
 * delivery rules for handlers that subscribe, unsubscribe or destroy the event in mid-delivery,
 * and the list tests use a recorder to compare actions, items and indexes.
 */
#include "model/bindable.h"
#include "model/observable_collection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Skorvan {
namespace {

// Covers a plain value, an optional text and a held object that is itself observed. The partner
// hook is declared after the partner, so it is destroyed first, while the partner is still held.
class sample_item : public bindable {
public:
    void set_time(double value) { set_property(time_, value, "time"); }
    void set_note(std::optional<std::string> value) { set_property(note_, std::move(value), "note"); }
    void set_partner(std::shared_ptr<sample_item> value)
    {
        // Announces "partner" when another object is set, and moves the hook to the new object.
        // Later changes of the held object come out of this item as "partner_detail".
        set_hooked_property(partner_, std::move(value), partner_hook_, "partner",
                            [this](const bindable&, std::string_view) { OnPropertyChanged("partner_detail"); });
    }

private:
    double time_ = 0.0;
    std::optional<std::string> note_;
    std::shared_ptr<sample_item> partner_;
    subscription partner_hook_;
};

// Items are kept as raw pointers so that tests compare identity, not content. They own nothing and
// are valid only while the test holds the items.
struct recorded_change {
    collection_change_action action;
    std::vector<const sample_item*> new_items;
    std::vector<const sample_item*> old_items;
    std::ptrdiff_t new_index;
    std::ptrdiff_t old_index;
};

// Records every list change of one list.
class ListRecorder : public ::testing::Test {
protected:
    // Recording starts here, so what was done to the list earlier is not seen. Watching another
    // list replaces the hook, and with it the earlier subscription. The hook belongs to the
    // fixture and outlives a list local to the test body, which a token is allowed to do.
    void watch(const observable_collection<sample_item>& list)
    {
        hook_ = list.CollectionChanged.subscribe(
            [this](const observable_collection<sample_item>&, const collection_changed_args<sample_item>& change) {
                recorded_change r{change.action, {}, {}, change.new_starting_index, change.old_starting_index};
                for (const auto& item : change.new_items) {
                    r.new_items.push_back(item.get());
                }
                for (const auto& item : change.old_items) {
                    r.old_items.push_back(item.get());
                }
                changes.push_back(r);
            });
    }

    std::vector<recorded_change> changes;

private:
    subscription hook_;
};

// Runs the action and returns the property names raised meanwhile, in order. The hook is local, so
// the item has lost this subscriber once the call returns. Names are copied into strings because
// the handler is only given a view.
std::vector<std::string> names_raised(sample_item& item, auto&& action)
{
    std::vector<std::string> names;
    auto hook = item.PropertyChanged.subscribe([&](const bindable&, std::string_view name) { names.emplace_back(name); });
    action();
    return names;
}

TEST(Bindable, SetterAnnouncesOnlyRealChanges)
{
    sample_item item;
    EXPECT_EQ(names_raised(item, [&] { item.set_time(1.5); }), std::vector<std::string>{"time"});
    // Setting 1.5 over 1.5 must raise nothing.
    EXPECT_TRUE(names_raised(item, [&] { item.set_time(1.5); }).empty());
    // Absent and empty texts differ.
    EXPECT_EQ(names_raised(item, [&] { item.set_note(std::string()); }), std::vector<std::string>{"note"});
    EXPECT_TRUE(names_raised(item, [&] { item.set_note(std::string()); }).empty());
    EXPECT_EQ(names_raised(item, [&] { item.set_note(std::nullopt); }), std::vector<std::string>{"note"});
    // A NaN never equals the stored value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares unequal even to itself, so storing it over a stored NaN still counts as a
    // change and is announced both times.
    EXPECT_EQ(names_raised(item, [&] { item.set_time(nan); }).size(), 1U);
    EXPECT_EQ(names_raised(item, [&] { item.set_time(nan); }).size(), 1U);
}

TEST(Bindable, HookedPropertyFollowsTheHeldObjectAndUnhooksTheOldOne)
{
    sample_item holder;
    auto first = std::make_shared<sample_item>();
    auto second = std::make_shared<sample_item>();
    EXPECT_EQ(names_raised(holder, [&] { holder.set_partner(first); }), std::vector<std::string>{"partner"});
    // Setting the same object again is no change, and must not add a second hook either: the next
    // line expects a single "partner_detail".
    EXPECT_TRUE(names_raised(holder, [&] { holder.set_partner(first); }).empty());
    EXPECT_EQ(names_raised(holder, [&] { first->set_time(2.0); }), std::vector<std::string>{"partner_detail"});
    holder.set_partner(second);
    EXPECT_TRUE(names_raised(holder, [&] { first->set_time(3.0); }).empty());
    // Not only is the old partner's change no longer passed on; its event holds no subscriber at
    // all.
    EXPECT_TRUE(first->PropertyChanged.empty());
}

// The tens digit is the raised value and the ones digit the handler. Raising 1 gives 11 then 12;
// after b is reset, raising 2 gives only 21.
TEST(Event, CallsInSubscriptionOrderAndStopsAfterReset)
{
    event<int> changed;
    std::vector<int> calls;
    auto a = changed.subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    auto b = changed.subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    changed.raise(1);
    b.reset();
    changed.raise(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
}

TEST(Event, HandlerRemovedDuringDeliveryIsNotCalledAndAddedOneWaits)
{
    event<> changed;
    std::vector<char> calls;
    // Both tokens are declared before the handlers because the first handler assigns one and
    // resets the other during delivery.
    subscription late;
    subscription second;
    auto first = changed.subscribe([&] {
        calls.push_back('a');
        second.reset();
        late = changed.subscribe([&] { calls.push_back('c'); });
    });
    second = changed.subscribe([&] { calls.push_back('b'); });
    changed.raise();
    // The second handler was subscribed when the raise began but was removed before its turn, and
    // the third was added too late for this round. Only 'a' is left.
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    // Without this the first handler would run again, adding another 'a' and subscribing anew. The
    // next raise therefore reaches only the handler added during the first one.
    first.reset();
    changed.raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
}

TEST(Event, ThousandsOfSubscribersComeAndGoCheaply)
{
    event<> changed;
    std::vector<subscription> hooks;
    int calls = 0;
    for (int i = 0; i < 20000; ++i) {
        hooks.push_back(changed.subscribe([&] { ++calls; }));
    }
    changed.raise();
    EXPECT_EQ(calls, 20000);
    // Erasing from the front moves the last 5,000 tokens down, so a moved token must keep its
    // subscription. The second raise adds those 5,000 calls to the first 20,000.
    hooks.erase(hooks.begin(), hooks.begin() + 15000);
    changed.raise();
    EXPECT_EQ(calls, 25000);
}

// Four threads subscribe and unsubscribe 500 times each while this thread raises. How many calls
// arrive depends on timing, so only the end state is checked.
TEST(Event, SubscribingFromOtherThreadsWhileRaising)
{
    event<> changed;
    std::atomic<int> calls{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // The token dies at the end of each turn, which unsubscribes the handler at once.
                auto hook = changed.subscribe([&] { ++calls; });
            }
        });
    }
    for (int i = 0; i < 500; ++i) {
        changed.raise();
    }
    // Destroying a jthread joins it, so all tokens are gone before the event is checked for being
    // empty.
    threads.clear();
    EXPECT_TRUE(changed.empty());
}

// The first handler destroys the event, yet the second is still called, giving 2. Delivery must
// therefore not depend on the event object once handlers run.
TEST(Event, HandlerMayDestroyTheObjectThatRaised)
{
    auto owner = std::make_unique<event<>>();
    int calls = 0;
    auto first = owner->subscribe([&] {
        ++calls;
        owner.reset();
    });
    auto second = owner->subscribe([&] { ++calls; });
    owner->raise();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(owner);
}

// The event ends before its token. Resetting the token afterwards must do no harm and leave it
// inactive.
TEST(Event, TokenMayOutliveTheEvent)
{
    subscription hook;
    {
        event<> changed;
        hook = changed.subscribe([] {});
        EXPECT_TRUE(hook.active());
    }
    hook.reset();
    EXPECT_FALSE(hook.active());
}

// Copying a bindable copies its values but not its subscribers, so a change to the copy does not
// reach the handler hooked to the original.
TEST(Bindable, CopyHasNoSubscribers)
{
    struct plain_item : bindable {
        void set_time(double value) { set_property(time, value, "time"); }
        double time = 0.0;
    };
    plain_item item;
    int calls = 0;
    auto hook = item.PropertyChanged.subscribe([&](const bindable&, std::string_view) { ++calls; });
    plain_item copy = item;
    copy.set_time(4.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(ListRecorder, ItemChangeIsOneReplaceAtItsPosition)
{
    auto a = std::make_shared<sample_item>();
    auto b = std::make_shared<sample_item>();
    // Runs once for a list filled by add and once for a list built from a vector and then
    // assigned. In the second case the item hooks must report to the list assigned to, not to the
    // temporary it came from.
    for (const bool from_sequence : {false, true}) {
        changes.clear();
        observable_collection<sample_item> list;
        if (from_sequence) {
            list = observable_collection<sample_item>(std::vector{a, b});
        } else {
            list.add(a);
            list.add(b);
        }
        watch(list);
        changes.clear();
        // Both passes use the same items, and b still holds 1.0 from the first. The second pass
        // needs another value, or the setter would raise nothing.
        const double time = from_sequence ? 2.0 : 1.0;
        b->set_time(time);
        b->set_time(time);  // an equal value raises nothing
        ASSERT_EQ(changes.size(), 1U) << from_sequence;
        EXPECT_EQ(changes[0].action, collection_change_action::replace);
        EXPECT_EQ(changes[0].new_index, 1);
        EXPECT_EQ(changes[0].old_index, 1);
        EXPECT_EQ(changes[0].new_items, std::vector<const sample_item*>{b.get()});
        EXPECT_EQ(changes[0].old_items, std::vector<const sample_item*>{b.get()});
    }
}

// The list hooks an item once for each place it holds it, so one change gives two replaces. Both
// carry index 0, the first position of b, and not 0 and 2.
TEST_F(ListRecorder, ItemHeldTwiceIsAnnouncedTwiceAtItsFirstPosition)
{
    auto a = std::make_shared<sample_item>();
    auto b = std::make_shared<sample_item>();
    observable_collection<sample_item> list{b, a, b};
    watch(list);
    b->set_time(7.0);
    ASSERT_EQ(changes.size(), 2U);
    for (const auto& change : changes) {
        EXPECT_EQ(change.action, collection_change_action::replace);
        EXPECT_EQ(change.new_index, 0);
    }
}

// An item's announcement is looked for first after the last one found; the position it reports
// must still be its first one after the list moved under that guess.
TEST_F(ListRecorder, AnnouncementsReportTheFirstPositionAfterTheListChanged)
{
    std::vector<std::shared_ptr<sample_item>> items;
    observable_collection<sample_item> list;
    for (int i = 0; i < 5; ++i) {
        items.push_back(std::make_shared<sample_item>());
        list.add(items.back());
    }
    watch(list);
    double next_time = 0.0;
    // Changes the item and returns the index announced last, or -1 if the list said nothing. The
    // time goes up on each call, so the setter never meets an equal value.
    const auto position_announced = [&](const std::shared_ptr<sample_item>& item) {
        changes.clear();
        next_time += 1.0;
        item->set_time(next_time);
        return changes.empty() ? -1 : changes.back().new_index;
    };
    EXPECT_EQ(position_announced(items[2]), 2);
    EXPECT_EQ(position_announced(items[3]), 3);
    EXPECT_EQ(position_announced(items[4]), 4);
    // Leaves items 1 2 3 4, so item 3 is now at 2, one before where it was last found.
    list.remove_at(0);
    EXPECT_EQ(position_announced(items[3]), 2);
    EXPECT_EQ(position_announced(items[4]), 3);
    list.insert(0, items[0]);
    EXPECT_EQ(position_announced(items[4]), 4);
    EXPECT_EQ(position_announced(items[1]), 1);
    list.add(items[1]);  // held twice now: its first position
    EXPECT_EQ(position_announced(items[1]), 1);
    // Turns 0 1 2 3 4 1 into 0 2 3 4 1: the first of the two hooks of item 1 goes, the other must
    // stay.
    list.remove_at(1);  // held once again, at the end
    EXPECT_EQ(position_announced(items[1]), 4);
    // Gives 0 2 3 4 2. Item 1 loses its last place and its hook, while item 2 is held twice and
    // reports its first position, 1.
    list.set(4, items[2]);
    EXPECT_EQ(position_announced(items[1]), -1) << "no longer held";
    EXPECT_EQ(position_announced(items[2]), 1);
    list.clear();
    EXPECT_EQ(position_announced(items[2]), -1);
}

TEST_F(ListRecorder, RemovedReplacedAndClearedItemsAreUnhooked)
{
    auto a = std::make_shared<sample_item>();
    auto b = std::make_shared<sample_item>();
    auto c = std::make_shared<sample_item>();
    auto d = std::make_shared<sample_item>();
    observable_collection<sample_item> list{a, b, c};
    watch(list);
    // Removing a leaves b c, and the set below makes it d c, which is why the change of c is later
    // expected at index 1.
    EXPECT_TRUE(list.remove(a));
    list.set(0, d);  // b replaced
    changes.clear();
    a->set_time(1.0);
    b->set_time(1.0);
    EXPECT_TRUE(changes.empty());
    c->set_time(1.0);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].new_index, 1);
    list.clear();
    changes.clear();
    c->set_time(2.0);
    d->set_time(2.0);
    EXPECT_TRUE(changes.empty());
    // The lack of announcements could also come from a list that ignores them; empty events prove
    // that the hooks themselves are gone.
    EXPECT_TRUE(a->PropertyChanged.empty() && b->PropertyChanged.empty() && c->PropertyChanged.empty() &&
                d->PropertyChanged.empty());
}

// Six operations must give exactly six announcements, so a move is one change and not a remove
// plus an add. For the move, the new index is the item's place in the finished list.
TEST_F(ListRecorder, ListOperationsAnnounceKindItemsAndIndexes)
{
    auto a = std::make_shared<sample_item>();
    auto b = std::make_shared<sample_item>();
    auto c = std::make_shared<sample_item>();
    observable_collection<sample_item> list;
    watch(list);
    list.add(a);
    list.insert(0, b);
    list.add(c);          // b a c
    list.move(0, 2);      // a c b
    list.remove_at(1);    // a b
    list.clear();
    ASSERT_EQ(changes.size(), 6U);
    EXPECT_EQ(changes[0].action, collection_change_action::add);
    EXPECT_EQ(changes[1].new_index, 0);
    EXPECT_EQ(changes[3].action, collection_change_action::move);
    EXPECT_EQ(changes[3].old_index, 0);
    EXPECT_EQ(changes[3].new_index, 2);
    EXPECT_EQ(changes[4].action, collection_change_action::remove);
    EXPECT_EQ(changes[4].old_items, std::vector<const sample_item*>{c.get()});
    EXPECT_EQ(changes[4].old_index, 1);
    EXPECT_EQ(changes[5].action, collection_change_action::reset);
    // A reset does not say which items went, so an observer that needs them has to keep its own
    // record.
    EXPECT_TRUE(changes[5].old_items.empty());
    // The list is empty by now, so even index 0 is out of range.
    EXPECT_THROW(list.remove_at(0), std::out_of_range);
}

TEST_F(ListRecorder, MovedItemKeepsItsHookAtItsNewPosition)
{
    auto a = std::make_shared<sample_item>();
    auto b = std::make_shared<sample_item>();
    observable_collection<sample_item> list{a, b};
    // The move comes before watch, so the only change recorded is the one raised by the item.
    // Index 1 shows that its hook survived the move and that the position is not the one from when
    // it was added.
    list.move(0, 1);
    watch(list);
    a->set_time(3.0);
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].new_index, 1);
}

// Two lists hold the same item and each must remove its own hook when destroyed. A hook left
// behind would make the last set_time call into a list that no longer exists.
TEST(ObservableCollection, DestroyedListUnhooksItsItems)
{
    auto a = std::make_shared<sample_item>();
    {
        observable_collection<sample_item> first{a};
        observable_collection<sample_item> second{a};
        EXPECT_FALSE(a->PropertyChanged.empty());
    }
    EXPECT_TRUE(a->PropertyChanged.empty());
    a->set_time(5.0);
}

// The list takes its items from any given group in the group's order, without sorting them, and
// the key can be changed later without rebuilding it.
TEST(GroupInfoList, HoldsTheGroupItemsInOrderAndItsKey)
{
    const std::vector<std::string> group{"c", "a", "b"};
    GroupInfoList<int, std::string> list(4, group);
    EXPECT_EQ(list.Key, 4);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), group);
    list.Key = 5;
    EXPECT_EQ(list.Key, 5);
}

}  // namespace
}  // namespace Skorvan
