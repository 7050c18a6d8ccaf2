#pragma once

// What a materials view test builds its widgets over: the Qt application, a scratch local folder,
// a pumped dispatcher (which also runs the pages' background work), scripted dialogs and pickers,
// a sniffing media type service, a hand-set wall clock and the shared lists and database.

#include "materials/materials_page_services.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_safety_group_item.h"
#include "model/observable_collection.h"
#include "model/position_safety_group_item.h"
#include "model/safety_group_file.h"
#include "platform_qt/named_child.h"
#include "platform_qt/qt_test_application.h"
#include "support/manual_time_source.h"
#include "support/manual_wait_clock.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/sniffing_media_type_service.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Skorvan::testing {

class materials_view_fixture : public ::testing::Test {
protected:
    // The widgets go first, then the work they left posted.
    void TearDown() override
    {
        delete root;
        ui.run_until_idle();
        process_posted_events();
    }

    materials_page_services services()
    {
        return materials_page_services{ui, dialogs, pickers, logic_dialogs, media_types, wall_clock, ui};
    }

    // Shows `widget` at the size of the application's window and keeps it until the test ends.
    void show(QWidget* widget)
    {
        root = widget;
        root->resize(1280, 800);
        root->show();
    }

    template <class Widget>
    Widget& control(const QWidget& parent, std::string_view name) const
    {
        return named_child<Widget>(parent, name);
    }

    QApplication& qt = qt_test_application();
    temporary_data_folder data_folder;
    manual_wait_clock clock;
    pumped_ui_dispatcher ui{clock};
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    scripted_logic_dialog_service logic_dialogs;
    sniffing_media_type_service media_types;
    manual_wall_time_source wall_clock;
    debug_log dbg_log;
    observable_collection<DataModels::material_safety_group_item> material_groups =
        DataModels::material_safety_group_file::default_list();
    observable_collection<DataModels::position_safety_group_item> position_groups =
        DataModels::position_safety_group_file::default_list();
    DataModels::material_db database;
    QWidget* root = nullptr;
};

}  // namespace Skorvan::testing
