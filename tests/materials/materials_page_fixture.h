#pragma once

// A materials page on a scratch local folder, with a recording view, a pumped dispatcher (which
// also runs the page's background work, on the test's thread), scripted dialogs and pickers, a
// sniffing media type service and a hand-set wall clock.

#include "materials/materials_page.h"
#include "model/material_safety_group_item.h"
#include "model/safety_group_file.h"
#include "materials/recording_materials_view.h"
#include "support/manual_time_source.h"
#include "support/manual_wait_clock.h"
#include "support/pumped_ui_dispatcher.h"
#include "support/scripted_content_dialog_service.h"
#include "support/scripted_file_picker_service.h"
#include "support/scripted_logic_dialog_service.h"
#include "support/sniffing_media_type_service.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace Skorvan::testing {

class materials_page_fixture : public ::testing::Test {
protected:
    using field = material_editor_field;

    static void SetUpTestSuite()
    {
        // A proxy from the environment would send the loopback requests elsewhere.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
            ::unsetenv(name);
        }
    }

    materials_page_fixture()
    {
        // 2026-03-14 12:00:00 UTC.
        wall_clock.set(std::chrono::system_clock::time_point(std::chrono::seconds(1773489600)));
    }

    materials_page_services services()
    {
        materials_page_services s{ui, dialogs, pickers, logic_dialogs, media_types, wall_clock, ui};
        s.web_options.connect_timeout = std::chrono::milliseconds(2000);
        s.web_options.total_timeout = std::chrono::milliseconds(3000);
        return s;
    }

    // Runs the page's posted work until `work` has finished.
    template <class Completion>
    void finish(const Completion& work)
    {
        ASSERT_TRUE(ui.run_until([&] { return work.ready(); })) << "the command did not finish";
        ui.run_until_idle();
    }

    // A material every save check accepts.
    void type_valid_material(const std::string& part_number = "PN-1")
    {
        type(field::part_number, part_number);
        type(field::type, "Shell");
        type(field::classification, "1.3G");
        type(field::description, "Red peony");
        type(field::label_description, "Red peony 75mm");
        type(field::unit_price, "2.5");
        type(field::mortar_count, "1");
        type(field::gross_weight, "100");
        type(field::net_explosive_weight, "40");
        type(field::projectile_mass, "60");
        type(field::burst_diameter, "0.075");
        type(field::calibre, "75");
        type(field::projectile_diameter, "70");
        type(field::muzzle_velocity, "60");
        type(field::shots, "1");
        type(field::lift_time, "2.5");
        type(field::stock_level, "10");
        type(field::duration, "3");
        type(field::stock_link, "");
        type(field::stock_link_id, "");
    }

    // The user types into a box.
    void type(field f, const std::string& text) { page.editor_text_changed(f, text, true); }

    std::shared_ptr<DataModels::material_item> add_material(const std::string& guid, const std::string& part_number)
    {
        auto m = std::make_shared<DataModels::material_item>();
        m->set_guid(guid);
        m->set_part_number(part_number);
        database.material_items.add(m);
        return m;
    }

    temporary_data_folder data_folder;
    manual_wait_clock clock;
    pumped_ui_dispatcher ui{clock};
    scripted_content_dialog_service dialogs;
    scripted_file_picker_service pickers;
    scripted_logic_dialog_service logic_dialogs;
    sniffing_media_type_service media_types;
    manual_wall_time_source wall_clock;
    debug_log dbg_log;
    observable_collection<DataModels::material_safety_group_item> groups =
        DataModels::material_safety_group_file::default_list();
    DataModels::material_db database;
    recording_materials_view view;
    materials_page page{dbg_log, groups, database, view, services()};
};

}  // namespace Skorvan::testing
