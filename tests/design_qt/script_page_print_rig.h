#pragma once

// A script page with its real widgets printing through real report pages, label sheets and the
// printed site plan, into a PDF file or a scripted print manager, on the bench's fakes otherwise.
// The offscreen view tests, the end-to-end PDF tests and the printing benchmark use it.
//
//     script_page_print_rig rig(pdf_path);
//     rig.show_with_cues(20, 2);
//     rig.press("wire_up_cues_button");
//     rig.press("wiring_report_button");   // the job runs into the PDF

#include "design/qt/script_page_view.h"
#include "design/script_page.h"
#include "design/wiring_test_cues.h"
#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_picture_reader.h"
#include "printing/qt/qt_label_view_factory.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "support/script_page_bench.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Skorvan::testing {

class script_page_print_rig : public script_page_fakes, private script_events {
public:
    // Prints into `pdf`, or through the fakes' scripted print manager when none is given.
    explicit script_page_print_rig(std::optional<std::filesystem::path> pdf = std::nullopt)
        : script_page_print_rig(pdf ? std::make_unique<pdf_print_manager>(*pdf) : nullptr, nullptr)
    {
    }
    // Prints through the given manager (the application's, with its preview).
    explicit script_page_print_rig(print_manager& manager) : script_page_print_rig(nullptr, &manager) {}

private:
    script_page_print_rig(std::unique_ptr<pdf_print_manager> pdf, print_manager* manager) : pdf_printing(std::move(pdf))
    {
        if (pdf_printing) {
            services.pages.printing = pdf_printing.get();
        } else if (manager != nullptr) {
            services.pages.printing = manager;
        }
        services.report_views = &report_views;
        services.label_views = &label_views;
        services.pictures = &pictures;
        page = std::make_shared<script_page>(log, static_cast<script_events&>(*this), material_groups, position_groups, material, app_settings,
                                             std::nullopt, clipboard, services);
        view = std::make_unique<script_page_view>(page, log);
        view->resize(1280, 800);
        page->attach_view(view.get());
        page->page_is_loaded();
        page->becomes_active();
    }

public:
    ~script_page_print_rig() override
    {
        page->destroy();
        view.reset();
        ui.run_until_idle();
    }

    // Cues at "Front" and "Back", and both positions in the positions list.
    void add_cues(int front_cues, int back_cues)
    {
        page->positions_list().add(front);
        page->positions_list().add(back);
        testing::add_cues(page->script_cue_list(), front, front_shell, front_cues);
        testing::add_cues(page->script_cue_list(), back, back_shell, back_cues);
    }

    void press(const char* button)
    {
        auto* pressed = dynamic_cast<QAbstractButton*>(&view->named(button));
        if (pressed == nullptr) {
            throw std::invalid_argument(std::string(button) + " is no button");
        }
        pressed->click();
        ui.run_until_idle();
    }

    int grid_rows(const char* grid) const
    {
        auto* shown = dynamic_cast<QAbstractItemView*>(&view->named(grid));
        return shown != nullptr && shown->model() != nullptr ? shown->model()->rowCount() : -1;
    }

    std::unique_ptr<pdf_print_manager> pdf_printing;
    qt_print_report_view_factory report_views;
    qt_label_view_factory label_views;
    qt_picture_reader pictures{ui};
    std::shared_ptr<DataModels::position> front = wiring_position("Front");
    std::shared_ptr<DataModels::position> back = wiring_position("Back");
    std::shared_ptr<DataModels::material_item> front_shell = wiring_material("CK-301");
    std::shared_ptr<DataModels::material_item> back_shell = wiring_material("CK-302", 50.0);
    std::shared_ptr<script_page> page;
    std::unique_ptr<script_page_view> view;

private:
    void script_event_close(script_page&) override {}
    void script_event_change_title(script_page&, const std::string&) override {}
};

}  // namespace Skorvan::testing
