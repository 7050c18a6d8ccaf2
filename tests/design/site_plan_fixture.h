#pragma once

// A script page of the bench whose site plan reads pictures from a table, its panel 1000 px wide.

#include "design/script_page.h"
#include "placement_surface/graticule_placement_item.h"
#include "support/script_page_bench.h"
#include "support/scripted_picture_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Skorvan::testing {

struct site_plan_fixture : ::testing::Test {
    // Pictures and fonts are given before the page is made: it keeps the services it was given.
    site_plan_fixture()
    {
        bench.services.pictures = &pictures;
        bench.services.font_families = {"Arial", "Courier New"};
        bench.area.becomes_active();
        page = &bench.new_script();
        page->site_plan_grid_size_changed(1000, 600);
        pictures.add("/plans/field.png", 2000, 1000);
        pictures.add("/plans/square.png", 300, 300);
    }

    std::vector<std::shared_ptr<PlacementSurface::placement_item>> items_other_than_the_grid() const
    {
        std::vector<std::shared_ptr<PlacementSurface::placement_item>> out;
        for (const auto& item : page->site_plan_placement_items()) {
            if (!std::dynamic_pointer_cast<PlacementSurface::graticule_placement_item>(item)) {
                out.push_back(item);
            }
        }
        return out;
    }

    template <class Item>
    std::shared_ptr<Item> only_added() const
    {
        const auto added = items_other_than_the_grid();
        return added.size() == 1 ? std::dynamic_pointer_cast<Item>(added[0]) : nullptr;
    }

    void settle()
    {
        bench.ui.run_until_idle();
        pictures.answer_all();
        bench.ui.run_until_idle();
    }

    double canvas_height() const { return page->site_plan_canvas().height(); }

    script_page_bench bench;
    scripted_picture_reader pictures;
    script_page* page = nullptr;
};

}  // namespace Skorvan::testing
