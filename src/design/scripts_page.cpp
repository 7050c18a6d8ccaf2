#include "design/scripts_page.h"

#include "design/script_page.h"
#include "model/script_utils.h"
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"
#include "platform/ui_dispatcher.h"
#include "design/design_glyphs.h"

#include <filesystem>
#include <optional>
#include <utility>

namespace Skorvan {

scripts_page::scripts_page(const debug_log& dbg_log, navigation_menu& menu, script_page_factory& factory,
                           page_services services, executor& background)
    : dbg_log_(dbg_log), menu_(menu), factory_(factory), services_(services), background_(background)
{
}

scripts_page::~scripts_page() = default;

void scripts_page::becomes_active()
{
    if (ui_interface* shown = menu_.host().shown_page()) {
        shown->becomes_active();
    }
}

void scripts_page::becomes_inactive()
{
    if (ui_interface* shown = menu_.host().shown_page()) {
        shown->becomes_inactive();
    }
}

void scripts_page::destroy() { dbg_log_.log("Scripts: destroy is not supported"); }

void scripts_page::nav_view_selection_changed(std::size_t index) { menu_.host().item_selected(index); }

void scripts_page::new_script_pressed() { add_entry(factory_.make_script_page(*this, std::nullopt)); }

completion<void> scripts_page::open_script_pressed()
{
    const std::weak_ptr<bool> alive = alive_;
    open_file_request request;
    request.file_type_filter.push_back(".sks");
    request.start_location = picker_start_location::documents_library;
    // Awaited operations are made before their co_await: GCC 12 destroys a capturing lambda twice
    // inside one.
    auto picking = services_.pickers.pick_open_file_async(std::move(request));
    const picked_path picked = co_await picking;
    if (!picked || alive.expired()) {
        co_return;
    }
    const std::filesystem::path path = *picked;
    auto reading = run_on<std::optional<DataModels::script_file>>(
        background_, [path] { return DataModels::script_utils::load_script_file(path); });
    auto file = co_await reading.resume_on(services_.dispatcher);
    if (alive.expired()) {
        co_return;
    }
    if (!file) {
        auto telling = services_.dialogs.show_async(make_dismiss_dialog("File load error.", "File could not be opened"));
        co_await telling;
        co_return;
    }
    add_entry(factory_.make_script_page(*this, std::move(file)));
}

// The entry takes the title the page has when it is made, which a restore may already have set.
void scripts_page::add_entry(made_script_page made)
{
    if (!made.page) {
        return;
    }
    navigation_item entry;
    entry.object_name = "script_nav_view_item";
    entry.text = made.page->get_display_name();
    entry.icon_font_family = std::string(design_glyph_font);
    entry.icon_glyph = script_glyph;
    const std::size_t at = menu_.insert_item(menu_.host().items().size(), std::move(entry), made.page.get(), made.widget);
    menu_.select_item(at);
}

// Removing the shown entry empties the content and the header. Every entry taken off the menu is
// destroyed, shown or not: a hidden page closed by other means must not keep its timers.
void scripts_page::script_event_close(script_page& page)
{
    const auto index = menu_.host().index_of(&page);
    if (!index) {
        return;
    }
    menu_.remove_item(*index);
    page.destroy();
}

void scripts_page::script_event_change_title(script_page& page, const std::string& title)
{
    if (const auto index = menu_.host().index_of(&page)) {
        menu_.set_item_text(*index, title);
    }
}

}  // namespace Skorvan
