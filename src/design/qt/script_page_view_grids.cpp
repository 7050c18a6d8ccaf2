// The page's grids and grid views: the lists they show and their sort marks.

#include "design/qt/script_page_view.h"

namespace Skorvan {

void script_page_view::set_item_sources(const script_page_item_sources&) { lacks("data grids", "set_item_sources"); }

void script_page_view::set_cue_count(std::size_t) { lacks("cue count", "set_cue_count"); }

void script_page_view::set_sort_indicator(std::string_view element, std::string_view, grid_sort_direction)
{
    lacks(element, "set_sort_indicator");
}

}  // namespace Skorvan
