// The page's handlers whose work is not built yet: each notes in the debug log that it was called
// and does nothing else. An area's handlers leave this file when the area is built.

#include "design/script_page.h"

#include <string>

namespace Skorvan {

void script_page::pending_handler(std::string_view handler) const
{
    dbg_log_.log(std::string(handler) + ": not built yet");
}


// Loading, saving and export.

void script_page::save_timecode_file_button_pressed()
{
    pending_handler("save_timecode_file_button_pressed");
}

}  // namespace Skorvan
