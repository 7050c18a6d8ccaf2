#pragma once

// The firing page bench's fakes with the real firing page view on top, offscreen: the view makes
// and owns the page; units are scripted, the UI thread and clocks manual, and the multiplexer's
// only transmit path records every broadcast.
//
//     firing_page_view_bench bench;
//     bench.arm();                                   // by clicks, "Ignore" to any question
//     EXPECT_EQ(bench.count(COMMS_PACKET_TYPE_ARM), 3U);

#include "firing/qt/firing_page_view.h"
#include "platform/qt/qt_content_dialog_service.h"
#include "platform_qt/qt_test_application.h"
#include "support/firing_page_bench.h"
#include "support/scripted_logic_dialog_service.h"

#include <QDialog>
#include <QPushButton>

#include <memory>
#include <optional>
#include <vector>

namespace Skorvan::testing {

// The view bench; see the top of this file.
struct firing_page_view_bench : firing_page_fakes {
    // `own_dialogs`: the view's own script setup and import options dialogs instead of the
    // scripted answers.
    explicit firing_page_view_bench(bool own_dialogs = false)
    {
        qt_test_application();
        view = std::make_unique<firing_page_view>([this, own_dialogs](content_dialog_service& page_dialogs) {
            return firing_page_services{
                log,        mux,       firing_units, interface_units, fsk,     smpte,
                ui,         page_dialogs, tick_clock, monotonic,     wall,    &audio,
                nullptr,
                own_dialogs ? script_arm_setup_prompt{}
                                 : [this]() { return completion<std::optional<script_arm_setup>>::from_value(script_setup); },
                &pickers,   &background, own_dialogs ? nullptr : &logic_dialogs};
        });
        view->resize(1100, 700);
        view->show();
    }

    ~firing_page_view_bench()
    {
        path.release();
        background.run_all();
        ui.run_until_idle();
        view.reset();
        stop();
        process_posted_events();
    }

    FiringPage& page() { return view->page(); }

    template <class Widget>
    Widget* child(const char* name) const
    {
        auto* found = view->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Arms with a control unit and one firing unit through the widgets; a question about the
    // show is answered "Ignore".
    void arm()
    {
        add_control_unit();
        add_unit(0, 0);
        child<QPushButton>("arm_button_enable_toggle")->click();
        child<QPushButton>("arm_disarm_button")->click();
        ui.run_until_idle();
        while (QDialog* dialog = view->page_dialogs().open_dialog()) {
            auto* ignore = dialog->findChild<QPushButton*>(QStringLiteral("close_button"));
            ASSERT_NE(ignore, nullptr) << "a question that cannot be ignored";
            ignore->click();
            ui.run_until_idle();
        }
        ASSERT_TRUE(page().system_armed()) << "arming did not complete";
    }

    std::unique_ptr<firing_page_view> view;
};


}  // namespace Skorvan::testing
