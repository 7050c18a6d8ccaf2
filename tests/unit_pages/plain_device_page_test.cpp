// The device pages the list pages show while no page of the unit's model is built: the real
// pages' titles and sort values, and their unit.
#include "unit_pages/plain_device_page.h"
#include "unit_pages/plain_device_page_factory.h"
#include "unit_pages/unit_page_title.h"

#include "devices/quellix.h"
#include "devices/terrowin.h"
#include "devices/unit_protocol_mux.h"
#include "devices/vantor.h"
#include "model/debug_log.h"
#include "support/manual_ui_dispatcher.h"
#include "support/manual_wait_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Skorvan {
namespace {

// The title shows the address plus one, padded with spaces to four characters: 9 becomes 10 and
// gets two spaces, 999 becomes 1000 and gets none.
TEST(FiringUnitPageTitle, TheShownAddressIsRightAlignedInFourCharacters)
{
    struct {
        // 65535 is the largest address this type holds. Its title shows 65536, so the addition
        // must happen in a wider type; in 16 bits it would wrap to 0.
        std::uint16_t unit_address;
        const char* model;
        const char* title;
    } const cases[] = {
        {0, "VANTOR", "   1: VANTOR"},
        {9, "QUELLIX", "  10: QUELLIX"},
        {254, "VANTOR", " 255: VANTOR"},
        {999, "QUELLIX", "1000: QUELLIX"},
        {65535, "VANTOR", "65536: VANTOR"},  // wider than four: nothing is cut
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firing_unit_page_title(c.unit_address, c.model), c.title);
    }
}

// The order of the members matters: the dispatcher and the multiplexer are built from the log and
// the clock, which therefore come first and are destroyed last.
class PlainDevicePageTest : public ::testing::Test {
protected:
    debug_log log;
    testing::manual_wait_clock clock;
    testing::manual_ui_dispatcher ui{clock};
    unit_protocol_mux mux{log, clock};
    plain_device_page_factory factory;
};

// Uses addresses 0 and 41 to keep the two numbers apart: the title counts from one, while the sort
// value is the address itself, so 41 sorts as 41 but reads 42.
TEST_F(PlainDevicePageTest, AFiringUnitsPageHasTheModelsTitleItsAddressAsSortValueAndItsUnit)
{
    const std::shared_ptr<DataModels::firing_unit> vantor_unit = std::make_shared<DataModels::vantor>(log, 0, mux, ui);
    const std::shared_ptr<DataModels::firing_unit> quellix_unit = std::make_shared<DataModels::quellix>(log, 41, mux, ui);
    const auto vantor_page = factory.make_firing_unit_page(vantor_unit);
    const auto quellix_page = factory.make_firing_unit_page(quellix_unit);

    EXPECT_EQ(vantor_page.contract->get_display_name(), "   1: VANTOR");
    EXPECT_EQ(vantor_page.contract->get_sort_value(), 0);
    EXPECT_EQ(quellix_page.contract->get_display_name(), "  42: QUELLIX");
    EXPECT_EQ(quellix_page.contract->get_sort_value(), 41);
    EXPECT_EQ(vantor_page.unit_page->get_firing_unit(), vantor_unit);
    EXPECT_FALSE(vantor_page.unit_page->is_reflashing());
    EXPECT_EQ(vantor_page.widget, nullptr);
    // The sentence uses the title without its padding: "  42: QUELLIX" appears as "42: QUELLIX".
    // The cast to a reference throws if the factory made another type of page.
    EXPECT_EQ(dynamic_cast<plain_firing_unit_page&>(*quellix_page.contract).not_available_text(),
              "The page \"42: QUELLIX\" is not available yet.");
    // The unit stays with the page after destroy: the list page asks for it to remove it.
    vantor_page.contract->destroy();
    EXPECT_EQ(vantor_page.unit_page->get_firing_unit(), vantor_unit);
    vantor_unit->destroy();
    quellix_unit->destroy();
}

// An interface unit has no address to show, so its title is the bare model name and its sort value
// is 0.
TEST_F(PlainDevicePageTest, AnInterfaceUnitsPageIsTitledByItsModelAndSortsFirst)
{
    // The pollers stay off, so neither clock polls the unit on its own during the test.
    fsk_timecode_mux fsk_clock{log, timecode_clock_options{.start_poller = false}};
    smpte_timecode_mux smpte_clock{log, timecode_clock_options{.start_poller = false}};
    // The port path names no real device, as the page needs only the unit object and no answers
    // from it. The clocks are declared before the unit, which is built on them.
    const std::shared_ptr<DataModels::interface_unit> unit = std::make_shared<DataModels::terrowin>(
        log, serial_port_device_info{"/nonexistent/skorvan-tiu", "Skorvan TIU", true}, fsk_clock, smpte_clock);
    const auto page = factory.make_interface_unit_page(unit);
    EXPECT_EQ(page.contract->get_display_name(), "TERROWIN");
    EXPECT_EQ(page.contract->get_sort_value(), 0);
    EXPECT_EQ(page.unit_page->get_interface_unit(), unit);
    EXPECT_FALSE(page.unit_page->is_reflashing());
    EXPECT_EQ(dynamic_cast<plain_interface_unit_page&>(*page.contract).not_available_text(),
              "The page \"TERROWIN\" is not available yet.");
    unit->destroy();
}

// A missing unit is refused when the page is made, so no page can exist whose unit is null.
TEST_F(PlainDevicePageTest, APageNeedsAUnit)
{
    EXPECT_THROW(factory.make_firing_unit_page(nullptr), std::invalid_argument);
    EXPECT_THROW(factory.make_interface_unit_page(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace Skorvan
