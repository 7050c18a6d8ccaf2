#pragma once

// A script page on its own fakes with the real view, 1280 by 800 and shown offscreen, for the
// tests that drive the page through its widgets.
//
//     struct my_test : ::testing::Test, testing::real_script_page_view {};
//     widget<QAbstractButton>("sequence_apply_button").click();

#include "design/qt/script_page_view.h"
#include "design/script_events.h"
#include "platform_qt/qt_test_application.h"
#include "support/script_page_bench.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

namespace Skorvan::testing {

struct no_script_events final : script_events {
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

struct real_script_page_view {
    real_script_page_view()
    {
        qt_test_application();
        page = std::make_shared<script_page>(fakes.log, events, fakes.material_groups, fakes.position_groups,
                                             fakes.material, fakes.app_settings, std::nullopt, fakes.clipboard,
                                             fakes.services);
        view = std::make_unique<script_page_view>(page, fakes.log);
        page->attach_view(view.get());
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
    }

    // The named control as its widget class; a test fails when it is missing or of another kind.
    template <class Widget>
    Widget& widget(const char* name)
    {
        auto* found = qobject_cast<Widget*>(view->element(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    script_page_fakes fakes;
    no_script_events events;
    std::shared_ptr<script_page> page;
    std::unique_ptr<script_page_view> view;
};

}  // namespace Skorvan::testing
