// The main page's logic against a view made of plain objects: no widget, no application object.
#include "shell/main_page.h"

#include "devices/firing_unit.h"
#include "devices/interface_unit.h"

#include "shell_qt/recording_top_page_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Skorvan {
namespace {

using ::testing::ElementsAre;

// Runs the main page's logic with recorders on both sides. MainPage adds its items to the fake
// view's host when constructed, and page_loaded then has the factory make the pages and shows the
// first. Later choices arrive by item text, through the stored handler or a direct call. The view
// notes pages, headers and enabled states, while the pages write "name.event" entries into one
// shared journal, so the tests can compare exact sequences. Closing is checked with units added to
// the very lists that MainPage handed to the factory.
class fake_main_page_view final : public main_page_view_interface, private navigation_view_interface {
public:
    navigation_host& nav_view() override { return host; }
    std::size_t add_nav_item(navigation_item item) override { return host.add_item(std::move(item)); }
    void set_nav_item_page(std::size_t index, navigation_page page) override { host.set_item_page(index, page); }
    void set_selection_handler(selection_handler h) override { handler = std::move(h); }
    void set_navigation_enabled(bool value) override { enabled.push_back(value); }
    // As the list does: the choice reaches the handler by the item's text.
    void select_nav_item(std::size_t index) override
    {
        // A choice made before a handler is set is dropped, while an index outside the items
        // throws from at().
        if (handler) {
            handler(host.items().at(index).text);
        }
    }

    // Only the pointer is kept, as an identity to compare with; the factory owns the page behind
    // it.
    void show_page(const navigation_page& page) override { shown.push_back(page.contract); }
    void show_header(const std::optional<std::string>& header) override { headers.push_back(header); }

    // The navigation interface is a private base, so this conversion of *this works only inside
    // the class. The host is a member and is built while the view itself is still under
    // construction.
    navigation_host host{*this};
    selection_handler handler;
    std::vector<bool> enabled;
    std::vector<ui_interface*> shown;
    // An empty optional records a page shown without a header, which differs from having no entry
    // at all.
    std::vector<std::optional<std::string>> headers;
};

// Builds pages that need no widget: the recording factory's pages are widgets, so this one makes
// plain recording pages instead.
class plain_page_factory final : public top_page_factory {
public:
    // Stands above pages so that it outlives the recording pages that write to it.
    testing::page_journal journal;
    std::vector<std::unique_ptr<testing::recording_page>> pages;

    // Null until the page is built, then the address of the list the main page passed in, through
    // which a test can add units.
    interface_unit_list* interface_units = nullptr;

    navigation_page build_interface_units_page(debug_log&, DataModels::calibration_activation&, unit_protocol_mux&,
                                               fsk_timecode_mux&, smpte_timecode_mux&, interface_unit_list& units) override
    {
        interface_units = &units;
        return make("interface_units");
    }
    firing_unit_list* firing_units = nullptr;

    navigation_page build_firing_units_page(debug_log&, DataModels::calibration_activation&, unit_protocol_mux&,
                                            firing_unit_list& units) override
    {
        firing_units = &units;
        return make("firing_units");
    }
    navigation_page build_script_editing_page(debug_log&, observable_collection<DataModels::material_safety_group_item>&,
                                              observable_collection<DataModels::position_safety_group_item>&,
                                              DataModels::material_db&, DataModels::application_settings&,
                                              clipboard_list&) override
    {
        return make("design");
    }
    navigation_page build_firing_page(debug_log&, DataModels::application_settings&, unit_protocol_mux&, firing_unit_list&,
                                      interface_unit_list&, fsk_timecode_mux&, smpte_timecode_mux&) override
    {
        return make("firing");
    }
    navigation_page build_app_settings_page(debug_log&, DataModels::calibration_activation&,
                                            DataModels::application_settings&) override
    {
        return make("settings");
    }

private:
    // The factory keeps ownership and hands out a raw pointer with no widget beside it. Each page
    // has its own allocation, so those pointers stay valid when the vector grows.
    navigation_page make(std::string name)
    {
        pages.push_back(std::make_unique<testing::recording_page>(std::move(name), journal));
        return navigation_page{pages.back().get(), nullptr};
    }
};

class main_page_logic_test : public ::testing::Test {
protected:
    main_page_logic_test()
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        data_dir = std::filesystem::temp_directory_path() / ("skorvan_main_logic_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_dir);
        ::setenv("SKORVAN_DATA_DIR", data_dir.c_str(), 1);
    }
    ~main_page_logic_test() override
    {
        // The page goes while the variable and the folder are still there, so whatever it does on
        // its way out stays within the scratch folder.
        page.reset();
        ::unsetenv("SKORVAN_DATA_DIR");
        std::filesystem::remove_all(data_dir);
    }

    std::filesystem::path data_dir;
    fake_main_page_view view;
    plain_page_factory factory;
    // Holds on to the view and the factory and must therefore be declared after them. As a member
    // initialiser it runs before the constructor's body, so the data folder is set for page_loaded
    // and later steps, not for MainPage's constructor.
    std::unique_ptr<MainPage> page = std::make_unique<MainPage>(view, factory);
};

TEST_F(main_page_logic_test, the_constructor_makes_the_five_items_with_their_icons_and_headers)
{
    const auto& items = view.host.items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].object_name, "nav_view_item_iu");
    EXPECT_EQ(items[3].text, "Firing");
    EXPECT_EQ(items[3].icon_font_family, "Wingdings");
    EXPECT_EQ(items[3].icon_glyph, U'M');
    EXPECT_EQ(items[4].icon_glyph, U'\uE713');
    EXPECT_EQ(items[2].header, std::nullopt);
    EXPECT_EQ(items[1].header, std::optional<std::string>("Manage Firing Units"));
    EXPECT_TRUE(factory.pages.empty());
    // One entry, false: the constructor switches navigation off, and nothing switches it on until
    // the pages exist.
    EXPECT_THAT(view.enabled, ElementsAre(false));
}

TEST_F(main_page_logic_test, a_choice_before_the_pages_exist_changes_nothing)
{
    ASSERT_TRUE(view.handler);
    // "Design" is the text of a real item, so it is the missing pages and not an unknown name that
    // make this call do nothing.
    view.handler("Design");
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(factory.journal.empty());
}

TEST_F(main_page_logic_test, once_the_pages_exist_the_first_item_is_shown)
{
    page->page_loaded();
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.back(), view.host.item_page(0).contract);
    EXPECT_THAT(factory.journal, ElementsAre("interface_units.active"));
    EXPECT_THAT(view.headers, ElementsAre(std::optional<std::string>("Manage Interface Units")));
}

TEST_F(main_page_logic_test, an_unknown_choice_restarts_the_shown_page_and_keeps_its_header)
{
    page->page_loaded();
    // The first value comes from the constructor and the second from page_loaded.
    EXPECT_THAT(view.enabled, ElementsAre(false, true));
    // Drops the entries of the first page's start, so that the lists below hold only what the
    // three choices cause.
    factory.journal.clear();
    view.headers.clear();

    page->Nav_view_SelectionChanged("Design");
    page->Nav_view_SelectionChanged("Firing");
    page->Nav_view_SelectionChanged("Something else");

    // Each choice adds a pair, the old page's "inactive" before the new page's "active". The
    // unknown text adds firing.inactive and firing.active, the same page stopped and started
    // again.
    EXPECT_THAT(factory.journal, ElementsAre("interface_units.inactive", "design.active", "design.inactive", "firing.active",
                                             "firing.inactive", "firing.active"));
    // Three choices but two entries: none for Design, the firing title for Firing, and no call for
    // the unknown text.
    EXPECT_THAT(view.headers, ElementsAre(std::nullopt, std::optional<std::string>("Testing and Firing the show")));
}

// An interface unit that only notes when it is ended.
class ending_interface_unit final : public DataModels::interface_unit {
public:
    // Keeps a reference to the test's counter, so the counter must outlive the unit.
    explicit ending_interface_unit(int& destroyed) : destroyed_(destroyed) {}
    comms_quality::comms_quality_result comms_quality_get() const override { return {}; }
    std::string get_display_name() const override { return "test unit"; }
    void set_arm_lock_state(bool) override {}
    // Already complete when returned, so no status request is left pending when the unit is ended.
    completion<bool> status_update() override { return completion<bool>::from_value(true); }
    void destroy() override { ++destroyed_; }

private:
    int& destroyed_;
};

class ending_firing_unit final : public DataModels::firing_unit {
public:
    explicit ending_firing_unit(int& destroyed) : destroyed_(destroyed) {}
    void destroy() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST_F(main_page_logic_test, closing_ends_every_unit_once)
{
    page->page_loaded();
    ASSERT_NE(factory.interface_units, nullptr);
    int destroyed_first = 0;
    int destroyed_second = 0;
    factory.interface_units->add(std::make_shared<ending_interface_unit>(destroyed_first));
    factory.interface_units->add(std::make_shared<ending_interface_unit>(destroyed_second));
    int destroyed_firing_unit = 0;
    ASSERT_NE(factory.firing_units, nullptr);
    factory.firing_units->add(std::make_shared<ending_firing_unit>(destroyed_firing_unit));

    // Two closes and the destructor each get a chance to end the units again; the counters must
    // still stand at 1.
    page->close();
    page->close();
    page.reset();

    EXPECT_EQ(destroyed_first, 1);
    EXPECT_EQ(destroyed_second, 1);
    EXPECT_EQ(destroyed_firing_unit, 1);
}

// A firing unit that writes its end into the pages' journal.
class journaled_firing_unit final : public DataModels::firing_unit {
public:
    explicit journaled_firing_unit(testing::page_journal& journal) : journal_(journal) {}
    void destroy() override { journal_.push_back("unit.destroy"); }

private:
    testing::page_journal& journal_;
};

TEST_F(main_page_logic_test, closing_ends_the_firing_page_and_its_tick_before_the_units_and_workers)
{
    page->page_loaded();
    ASSERT_NE(factory.firing_units, nullptr);
    // The unit writes into the same journal as the pages, which makes its end comparable in order
    // with theirs.
    factory.firing_units->add(std::make_shared<journaled_firing_unit>(factory.journal));
    factory.journal.clear();

    page->close();

    // The match is exact: the firing page is ended first, the unit after it, and no other page
    // event is journaled on closing.
    EXPECT_THAT(factory.journal, ElementsAre("firing.destroy", "unit.destroy"));
}

}  // namespace
}  // namespace Skorvan
