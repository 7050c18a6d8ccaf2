/*
 * Shows one unit cue with its ignore mark, remap and scripted show cues, and writes the operator's
 * edits back to the adjustment lists. Attaching a view fills it through update_content, which
 * looks up the remap touching this cue and tells two cases apart: this cue's show cue is sent
 * elsewhere, or another one is sent here. close_button_click draws the same distinction again from
 * the lists, reads the boxes back, and changes the lists only past its last check. Addresses and
 * cues are 0-based in the code and 1-based in the view.
 */
#include "firing/firing_unit_test_cue_dialog.h"

#include "model/number_parser.h"

namespace Skorvan {
namespace {

using DataModels::cue_ignore_entry;
using DataModels::cue_remap_entry;

}  // namespace

firing_unit_test_cue_dialog::firing_unit_test_cue_dialog(std::shared_ptr<DataModels::firing_unit_test_data> test_data,
                                                         std::int32_t cue_number, std::string cue_result_description)
    : test_data_(std::move(test_data)), cue_number_(cue_number), cue_result_description_(std::move(cue_result_description))
{
}

void firing_unit_test_cue_dialog::attach_view(firing_unit_test_cue_dialog_view_interface* view)
{
    view_ = view;
    update_content();
}

// Also run before each check of the boxes, so an image from an earlier refused entry does not
// linger. Needs an attached view.
void firing_unit_test_cue_dialog::clear_errors()
{
    view_->set_visible("firing_address_err_image", false);
    view_->set_visible("cue_err_image", false);
}

// Both numbers come in 0-based. With shown 4 and other 2 the box reads 5 on the remap background
// and the note reads 3 after its prefix; with equal numbers the background is cleared and the note
// hidden, which also wipes what an earlier call left.
void firing_unit_test_cue_dialog::show_remap_field(std::string_view box, std::string_view note, std::int64_t shown,
                                                   std::int64_t other, std::string_view note_prefix)
{
    view_->set_text(box, std::to_string(shown + 1));
    const bool differs = shown != other;
    view_->set_background(box, differs ? std::optional<std::uint32_t>(remapped_brush) : std::nullopt);
    view_->set_visible(note, differs);
    if (differs) {
        view_->set_text(note, std::string(note_prefix) + std::to_string(other + 1));
    }
}

void firing_unit_test_cue_dialog::update_content()
{
    if (!view_ || !test_data_ || !test_data_->firing_unit_state) {
        return;
    }
    const auto& unit = *test_data_->firing_unit_state;
    const std::uint16_t address = unit.firing_address();
    clear_errors();
    view_->set_text("cue_result_description_text_box", cue_result_description_);
    view_->set_checked("ignore_cue_checkbox",
                       test_data_->cue_ignore_list &&
                           cue_ignore_entry::find_entry(*test_data_->cue_ignore_list, unit.unit_address(), cue_number_));
    view_->set_text("unit_address_text_box", std::to_string(unit.unit_address() + 1U));
    const auto remap = test_data_->cue_remap_list
                           ? cue_remap_entry::find_remap_entry(*test_data_->cue_remap_list, address, cue_number_)
                           : nullptr;
    // A remap found here that does not start at this cue belongs to another show cue, so its
    // numbers are locked and cannot be edited from this dialog.
    const bool target_here = remap && !remap->is_mapped_from(address, cue_number_);
    view_->set_read_only("firing_address_text_box", target_here);
    view_->set_read_only("cue_text_box", target_here);
    if (!remap) {
        show_remap_field("firing_address_text_box", "original_firing_address_text_block", address, address, "");
        show_remap_field("cue_text_box", "original_cue_text_block", cue_number_, cue_number_, "");
    } else if (!target_here) {
        show_remap_field("firing_address_text_box", "original_firing_address_text_block", remap->mapped_to_firing_address(),
                         remap->mapped_from_firing_address(), "Originally ");
        show_remap_field("cue_text_box", "original_cue_text_block", remap->mapped_to_cue(), remap->mapped_from_cue(),
                         "Originally ");
    } else {
        // Another show cue is sent here: the boxes show this cue, the notes where it comes from.
        show_remap_field("firing_address_text_box", "original_firing_address_text_block", address,
                         remap->mapped_from_firing_address(), "Mapped from ");
        if (remap->mapped_from_firing_address() == remap->mapped_to_firing_address()) {
            view_->set_background("firing_address_text_box", std::nullopt);
            view_->set_visible("original_firing_address_text_block", false);
        }
        show_remap_field("cue_text_box", "original_cue_text_block", cue_number_, remap->mapped_from_cue(), "Mapped from ");
        if (remap->mapped_from_cue() == remap->mapped_to_cue()) {
            view_->set_background("cue_text_box", std::nullopt);
            view_->set_visible("original_cue_text_block", false);
        }
    }
    std::vector<test_cue_dialog_cue_page> pages;
    if (const auto& file = test_data_->firing_file()) {
        // Looked up at the unit's own address and cue, so the pages list what the fire file
        // scripts here, whatever the remap says.
        for (const auto& ffc : DataModels::fire_file_cue::fire_file_cue_find(address, cue_number_, file->cues().get())) {
            pages.push_back(test_cue_dialog_cue_page::of(*ffc, file.get()));
        }
    }
    view_->set_cue_pages(std::move(pages));
}

std::optional<std::int32_t> firing_unit_test_cue_dialog::whole_number(std::string_view element, std::int32_t highest) const
{
    const auto number = DataModels::number_parser::parse_integer(view_->text(element));
    // With highest 256, "1" gives 0 and "256" gives 255, while "0", "257" and text that is no
    // number give none. The range is checked before the cast, so a large number is refused and not
    // cut short.
    if (!number || *number < 1 || *number > highest) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*number - 1);
}

// Ignore entries go by unit address, while remaps go by firing address. The list is touched only
// when the checkbox and the entry disagree, so an unchanged mark adds no duplicate.
void firing_unit_test_cue_dialog::apply_ignore()
{
    if (!test_data_->cue_ignore_list) {
        return;
    }
    auto& ignores = *test_data_->cue_ignore_list;
    const auto unit_address = test_data_->firing_unit_state->unit_address();
    const auto entry = cue_ignore_entry::find_entry(ignores, unit_address, cue_number_);
    const bool ignore = view_->is_checked("ignore_cue_checkbox");
    if (ignore && !entry) {
        ignores.add(std::make_shared<cue_ignore_entry>(unit_address, cue_number_));
    } else if (!ignore && entry) {
        ignores.remove(entry);
    }
}

bool firing_unit_test_cue_dialog::close_button_click()
{
    if (!view_ || !test_data_ || !test_data_->firing_unit_state || !test_data_->cue_remap_list) {
        return true;
    }
    clear_errors();
    const auto& unit = *test_data_->firing_unit_state;
    const std::uint16_t address = unit.firing_address();
    const auto to_address = whole_number("firing_address_text_box", unit_addresses_supported);
    if (!to_address) {
        view_->set_visible("firing_address_err_image", true);
        return false;
    }
    const auto to_cue = whole_number("cue_text_box", unit.get_cue_count());
    if (!to_cue) {
        view_->set_visible("cue_err_image", true);
        return false;
    }
    auto& remaps = *test_data_->cue_remap_list;
    const auto old = cue_remap_entry::find_remap_entry(remaps, address, cue_number_);
    const auto target = static_cast<std::uint16_t>(*to_address);
    const bool target_here = old && !old->is_mapped_from(address, cue_number_);
    const bool unchanged = old && !target_here && old->mapped_to_firing_address() == target && old->mapped_to_cue() == *to_cue;
    // Typing the cue's own address and number asks for no remap at all. It skips the check below,
    // which would otherwise refuse it whenever the fire file has show cues here.
    const bool back_home = target == address && *to_cue == cue_number_;
    if (!target_here && !unchanged && !back_home) {
        // The target must be free: no other remap uses it, and no show cue of its own would be
        // dropped by moving this one onto it.
        const auto used = cue_remap_entry::find_remap_entry(remaps, target, *to_cue);
        const auto& file = test_data_->firing_file();
        const bool occupied =
            file && !DataModels::fire_file_cue::fire_file_cue_find(target, *to_cue, file->cues().get()).empty();
        // Both images show because it is the pair that is taken, not either number alone.
        if ((used && used != old) || occupied) {
            view_->set_visible("firing_address_err_image", true);
            view_->set_visible("cue_err_image", true);
            return false;
        }
    }
    apply_ignore();
    // When another cue is mapped here, the read-only boxes parse back to this cue's own place, so
    // back_home is true as well; without this return the other cue's remap would be removed below.
    if (target_here || unchanged) {
        return true;
    }
    // Removed before the new one goes in, so the cue does not end up with two remaps; with
    // back_home the removal is the whole change.
    if (old) {
        remaps.remove(old);
    }
    if (!back_home) {
        auto entry = std::make_shared<cue_remap_entry>();
        entry->set_mapped_from_firing_address(address);
        entry->set_mapped_from_cue(cue_number_);
        entry->set_mapped_to_firing_address(target);
        entry->set_mapped_to_cue(*to_cue);
        remaps.add(std::move(entry));
    }
    return true;
}

}  // namespace Skorvan
