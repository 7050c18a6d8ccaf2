// Service mode on the device pages: the calibration area stays collapsed until the access code
// switches the shared flag on, then opens at once on every page; a vantor page's log tab comes
// with it.

#include "unit_pages/unit_page_rigs.h"

#include <gtest/gtest.h>

namespace Skorvan {
namespace {

namespace controls = unit_page_controls;
using testing::brannock_page_rig;
using testing::quellix_page_rig;
using testing::terrowin_page_rig;
using testing::vantor_page_rig;

// Switches the shared calibration flag and reads the recorded visibility straight afterwards,
// without pumping the UI thread, so a page has to react within the call to set_activated. The flag
// belongs to the rig's bench and outlives a page, which lets one test make a second page with the
// flag already on. The last test checks that destroy ends the subscription.
TEST(UnitPageServiceMode, TheCalibrationAreaOpensAtOnceOnActivationWhileShown)
{
    brannock_page_rig r;
    r.poll();
    EXPECT_FALSE(r.view[controls::calibration_area].visible);

    r.bench.calib_activation.set_activated(true);
    EXPECT_TRUE(r.view[controls::calibration_area].visible);
}

TEST(UnitPageServiceMode, APageMadeInServiceModeShowsItsAreaFromTheStart)
{
    terrowin_page_rig r;
    EXPECT_FALSE(r.view[controls::calibration_area].visible);
    r.bench.calib_activation.set_activated(true);
    EXPECT_TRUE(r.view[controls::calibration_area].visible);
    r.page->destroy();
    r.page.reset();

    testing::recording_unit_page_view fresh;
    auto context = r.bench.context(r.rig.log);
    // The bench's own context is tied to the bench's view, which already shows the area. A view
    // without any history proves that the new page itself made the area visible.
    const unit_page_context later{context.dbg_log, context.calib_activation, context.services, fresh};
    terrowin_page page(later, testing::borrowed(*r.rig.unit));
    EXPECT_TRUE(fresh[controls::calibration_area].visible);
    // The rig no longer holds a page to destroy, so this one is destroyed here, while its view and
    // unit still exist.
    page.destroy();
}

TEST(UnitPageServiceMode, TheVantorLogTabComesWithServiceMode)
{
    vantor_page_rig r;
    EXPECT_FALSE(r.view.pivot_items.at(std::string(controls::log_pivot_item)));
    EXPECT_FALSE(r.view[controls::calibration_area].visible);
    r.poll();

    r.bench.calib_activation.set_activated(true);
    EXPECT_TRUE(r.view.pivot_items.at(std::string(controls::log_pivot_item)));
    EXPECT_TRUE(r.view[controls::calibration_area].visible);

    quellix_page_rig q;
    EXPECT_TRUE(q.view.pivot_items.empty()) << "a quellix page always shows its log controls";
}

TEST(UnitPageServiceMode, ADestroyedPageNoLongerFollowsTheFlag)
{
    brannock_page_rig r;
    r.page->destroy();
    // Counted after destroy, so writes made by destroy itself do not matter.
    const auto writes = r.view.visibility_writes.size();
    r.bench.calib_activation.set_activated(true);
    EXPECT_EQ(r.view.visibility_writes.size(), writes);
}

}  // namespace
}  // namespace Skorvan
