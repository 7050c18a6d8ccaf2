// The page's handlers whose work is not built yet: each notes in the debug log that it was called
// and does nothing else. An area's handlers leave this file when the area is built.

#include "design/script_page.h"

#include <string>

namespace Skorvan {

void script_page::pending_handler(std::string_view handler) const
{
    dbg_log_.log(std::string(handler) + ": not built yet");
}


// Site-plan editing.

bool script_page::page_key_down(page_key_event)
{
    pending_handler("page_key_down");
    return false;
}

void script_page::site_plan_properties_pressed()
{
    pending_handler("site_plan_properties_pressed");
}

void script_page::site_plan_edit_item_pressed()
{
    pending_handler("site_plan_edit_item_pressed");
}

void script_page::site_plan_add_text_pressed()
{
    pending_handler("site_plan_add_text_pressed");
}

void script_page::site_plan_add_rectangle_pressed()
{
    pending_handler("site_plan_add_rectangle_pressed");
}

void script_page::site_plan_add_ellipse_pressed()
{
    pending_handler("site_plan_add_ellipse_pressed");
}

void script_page::site_plan_add_line_pressed()
{
    pending_handler("site_plan_add_line_pressed");
}

void script_page::site_plan_add_image_pressed()
{
    pending_handler("site_plan_add_image_pressed");
}

void script_page::site_plan_delete_item_pressed()
{
    pending_handler("site_plan_delete_item_pressed");
}

void script_page::site_plan_copy_item_pressed()
{
    pending_handler("site_plan_copy_item_pressed");
}

void script_page::site_plan_paste_item_pressed()
{
    pending_handler("site_plan_paste_item_pressed");
}

void script_page::site_plan_z_bottom_pressed()
{
    pending_handler("site_plan_z_bottom_pressed");
}

void script_page::site_plan_z_top_pressed()
{
    pending_handler("site_plan_z_top_pressed");
}

void script_page::site_plan_z_down_pressed()
{
    pending_handler("site_plan_z_down_pressed");
}

void script_page::site_plan_z_up_pressed()
{
    pending_handler("site_plan_z_up_pressed");
}


// Loading, saving and export.

void script_page::save_firing_file_button_pressed()
{
    pending_handler("save_firing_file_button_pressed");
}

void script_page::save_timecode_file_button_pressed()
{
    pending_handler("save_timecode_file_button_pressed");
}

void script_page::save_script_pressed()
{
    pending_handler("save_script_pressed");
}

}  // namespace Skorvan
