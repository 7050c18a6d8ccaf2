// The page's keys: Ctrl+X, Ctrl+C and Ctrl+V act on the clipboard of the pivot shown, "Design"
// (the timeline) or "Site plan"; Escape, with or without Control, cancels a drag or a band on both
// surfaces.

#include "design/script_page.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace Skorvan {

namespace {

// A header as the user reads it: a mnemonic's "&" dropped, letters compared ignoring case.
bool header_is(std::string header, std::string_view wanted)
{
    header.erase(std::remove(header.begin(), header.end(), '&'), header.end());
    return std::equal(header.begin(), header.end(), wanted.begin(), wanted.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

bool script_page::page_key_down(page_key_event key)
{
    if (destroyed_) {
        return false;
    }
    const bool clipboard_key = key.key == page_key::x || key.key == page_key::c || key.key == page_key::v;
    if (key.control && clipboard_key) {
        clipboard_key_pressed(key.key);
        return false;
    }
    if (key.key == page_key::escape) {
        timeline_placement_surface_->cancel_all_item_interaction();
        site_plan_placement_surface_->cancel_all_item_interaction();
        return true;
    }
    return false;
}

void script_page::clipboard_key_pressed(page_key key)
{
    auto* v = view();
    if (v == nullptr) {
        return;
    }
    const std::string header = v->selected_header("script_pivot");
    if (header_is(header, "Design")) {
        if (key == page_key::v) {
            clipboard_paste_script();
        } else {
            clipboard_cut_copy_script(key == page_key::x);
        }
    } else if (header_is(header, "Site plan")) {
        if (key == page_key::v) {
            clipboard_paste_site_plan();
        } else {
            clipboard_cut_copy_site_plan(key == page_key::x);
        }
    }
}

}  // namespace Skorvan
