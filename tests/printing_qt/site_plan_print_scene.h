/*
 * Builds a small site plan whose colours and positions are known, so that a printed page can be
 * measured against it. The constructor writes the background picture to disk, puts the items on
 * the on-screen surface, drags one of them and fills the merge sources. A print host is then given
 * the surface, the item list, the sources and a picture reader. The on-screen copy is served by
 * the scene's own pictures, while the printed copy reads the file, so the folder must outlive the
 * printing.
 */
#pragma once

// An on-screen site plan of 100 x 50 m for printing: a background picture (a real file, read
// again by the printed copy through the Qt picture reader), the grid, a red rectangle, a line the
// user dragged and a text with merge tags, and the show's merge sources ("[[TITLE]]" only).

#include "model/merge_data.h"
#include "placement_surface/graticule_placement_item.h"
#include "placement_surface/image_placement_item.h"
#include "placement_surface/line_placement_item.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/rectangle_placement_item.h"
#include "placement_surface/site_plan_scene.h"
#include "placement_surface/text_placement_item.h"
#include "platform/qt/qt_picture_reader.h"
#include "platform/qt/qt_ui_dispatcher.h"
#include "printing/print_body_site_plan.h"

#include <QColor>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan::testing {

class site_plan_print_scene {
public:
    static constexpr QRgb background_colour = 0xFF40A040;
    static constexpr QRgb rectangle_colour = 0xFFE01010;
    // The rectangle's box in metres.
    static constexpr double rectangle_left = 60, rectangle_top = 10, rectangle_width = 20, rectangle_height = 15;

    explicit site_plan_print_scene(const std::filesystem::path& folder) : background_file(folder / "site.png")
    {
        // 800 by 400 has the same 2:1 shape as the 100 by 50 m plan, so the picture covers it
        // without distortion. PNG is lossless, which keeps the colour exact for a search by pixel.
        QImage background(800, 400, QImage::Format_RGB32);
        background.fill(QColor::fromRgb(background_colour));
        background.save(QString::fromStdString(background_file.string()));
        screen.pictures.add(background_file, 800, 400);

        using namespace PlacementSurface;
        const DataModels::colour red(0xFFE01010U);
        const DataModels::colour ink(0xFF202060U);
        add<image_placement_item>()->activate(0, 0, 100, 50, "site", placement_item_z_order::background, false,
                                              background_file, screen.pictures);
        // Comes after the image item was activated with these pictures, so that its request is
        // there to be answered.
        screen.pictures.answer_all();
        add<graticule_placement_item>()->activate(0, 0, 100, 50, "", placement_item_z_order::graticule, false, 10, 10);
        add<rectangle_placement_item>()->activate(rectangle_left, rectangle_top, rectangle_width, rectangle_height, "",
                                                  placement_item_z_order::dynamic, true, 0, 0, 0, 0, 0, red, red);
        dragged_line = add<line_placement_item>();
        dragged_line->activate(5, 30, 45, 45, "", placement_item_z_order::dynamic + 1, true, ink, 0, 0.8);
        // The screen is 1000 by 500 pixels for 100 by 50 m, so 10 pixels make a metre. The drag
        // starts at (25, 37.5) m, the middle of the line from (5, 30) to (45, 45), and leaves the
        // line's start at (10, 28).
        screen.drag({250, 375}, {300, 355});  // 5 m right and 2 m up
        add<text_placement_item>()->activate(5, 5, 80, 6, "", placement_item_z_order::dynamic + 2, true, "DejaVu Sans",
                                             4, ink, 700, 0, 0, 1, 1, "[[TITLE]] at [[VENUE]]");

        auto values = std::make_shared<DataModels::merge_values>();
        (*values)["TITLE"] = std::make_shared<DataModels::text_merge_value>("Summer gala");
        sources.push_back(std::make_shared<DataModels::merge_document_data>(
            values, std::vector<std::shared_ptr<DataModels::merge_page_data>>{}));
    }

    // Puts the item both on the surface and in the list given to the host, so the two keep the
    // same count. Items added to the screen alone would be missing from that list.
    template <class T>
    std::shared_ptr<T> add()
    {
        auto item = screen.add<T>();
        items.push_back(item);
        return item;
    }

    std::filesystem::path background_file;
    PlacementSurface::testing_support::site_plan_scene screen{1000, 500, 100, 50};
    PlacementSurface::placement_item::item_list items;
    std::shared_ptr<PlacementSurface::line_placement_item> dragged_line;
    print_body_site_plan::merge_sources sources;
    // Must stay above the picture reader, which is constructed from it.
    qt_ui_dispatcher ui;
    qt_picture_reader print_pictures{ui};
};

}  // namespace Skorvan::testing
