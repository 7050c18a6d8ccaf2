#include "materials/material_editor.h"

#include "model/material_utils.h"
#include "model/number_formatter.h"
#include "model/number_parser.h"
#include "model/random_guid.h"
#include "model/text_compare.h"
#include "platform/content_dialog_service.h"
#include "platform/ui_dispatcher.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Skorvan {

namespace {

using DataModels::material_item;
using field = material_editor_field;

constexpr std::size_t label_description_max_characters = 25;
constexpr std::size_t group_bits = 32;

std::string text_of(const DataModels::nullable_text& text)
{
    return text.value_or(std::string());
}

std::size_t character_count(std::string_view utf8)
{
    return static_cast<std::size_t>(std::ranges::count_if(utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::uint32_t group_bit(std::int32_t group_number)
{
    const auto bit = static_cast<std::uint32_t>(((group_number % 32) + 32) % 32);
    return std::uint32_t{1} << bit;
}

}  // namespace

// The numbers of the editor as read by a save; switch items keep them 0.
struct material_editor::checked_values {
    double unit_price = 0.0;
    double gross_weight = 0.0;
    double net_explosive_weight = 0.0;
    double projectile_mass = 0.0;
    double burst_diameter = 0.0;
    double calibre = 0.0;
    double projectile_diameter = 0.0;
    double muzzle_velocity = 0.0;
    double shots = 0.0;
    double lift_time = 0.0;
    double stock_level = 0.0;
    double duration = 0.0;
    std::int32_t mortar_count = 0;
};

material_editor::material_editor(const debug_log& dbg_log, safety_group_list& material_safety_group_defaults,
                                 DataModels::material_db& material, materials_page_view_interface& view,
                                 materials_page_services& services)
    : material_safety_group_defaults_(material_safety_group_defaults),
      material_(material),
      view_(view),
      services_(services),
      selected_groups_(material_safety_group_defaults.size(), false),
      media_(dbg_log, view, services, [this] { mark_record_changed(); })
{
    take_saved_state();
}

material_editor::record_state material_editor::current_state() const
{
    return {texts_, is_switch_, selected_groups_, colours_};
}

void material_editor::take_saved_state()
{
    saved_state_ = current_state();
    typed_changes_.fill(false);
    marked_changed_ = false;
}

bool material_editor::record_changes_made() const
{
    if (marked_changed_ || std::find(typed_changes_.begin(), typed_changes_.end(), true) != typed_changes_.end()) {
        return true;
    }
    return is_switch_ != saved_state_.is_switch || selected_groups_ != saved_state_.groups || colours_ != saved_state_.colours;
}

void material_editor::write_text(field f, std::string text)
{
    texts_[static_cast<std::size_t>(f)] = text;
    view_.set_field_text(f, text);
}

void material_editor::editor_text_changed(field f, const std::string& text, bool by_user)
{
    const auto& spec = editor_field_spec(f);
    if (spec.control == editor_control_kind::read_only) {
        return;
    }
    const auto index = static_cast<std::size_t>(f);
    texts_[index] = text;
    // Only typing changes the record, and typing back what was saved undoes the change; the guid
    // names the material to save into and changes nothing.
    if (by_user && spec.control != editor_control_kind::guid_box) {
        typed_changes_[index] = text != saved_state_.texts[index];
    }
    if (by_user && spec.control == editor_control_kind::suggest_box) {
        view_.set_field_suggestions(f, suggestions_for(f, text));
    }
}

std::vector<std::string> material_editor::suggestions_for(field f, const std::string& typed) const
{
    using DataModels::material_utils;
    const auto& materials = material_.material_items.items();
    switch (f) {
    case field::type: return material_utils::type_suggestions_get(materials, typed);
    case field::classification: return material_utils::classification_suggestions_get(materials, typed);
    case field::manuf: return material_utils::manuf_suggestions_get(materials, typed);
    case field::supplier: return material_utils::supplier_suggestions_get(materials, typed);
    case field::stock_location: return material_utils::stock_location_suggestions_get(materials, typed);
    default: return {};
    }
}

void material_editor::is_switch_checkbox_checked()
{
    is_switch_ = true;
    is_switch_set_visibility(true);
}

void material_editor::is_switch_checkbox_unchecked()
{
    is_switch_ = false;
    is_switch_set_visibility(false);
}

void material_editor::is_switch_set_visibility(bool is_switch)
{
    view_.set_non_switch_panels_visible(!is_switch);
}

void material_editor::safety_group_grid_view_SelectionChanged(std::vector<bool> selected)
{
    selected.resize(material_safety_group_defaults_.size(), false);
    selected_groups_ = std::move(selected);
}

void material_editor::clear_errors()
{
    for (const auto& spec : material_editor_fields) {
        if (has_error_image(spec.field)) {
            view_.set_field_error_visible(spec.field, false);
        }
    }
    view_.set_editor_message(std::nullopt);
}

void material_editor::show_error(field f)
{
    view_.set_field_error_visible(f, true);
}

std::string material_editor::not_saved_text(field f)
{
    return "Not saved: check \"" + std::string(editor_field_spec(f).label) + "\".";
}

completion<void> material_editor::materials_data_grid_DoubleTapped(std::shared_ptr<material_item> selected)
{
    if (record_changes_made()) {
        content_dialog_request ask;
        ask.title = "Changes made";
        ask.content = "Abandon changes to the material record?";
        ask.primary_button_text = "Abandon changes";
        ask.close_button_text = "Cancel";
        if (co_await services_.dialogs.show_async(ask) != content_dialog_result::primary) {
            co_return;
        }
    }
    // The opening goes on by itself while its media load.
    materials_grid_selection_changed(std::move(selected));
    view_.show_editor_pivot();
}

completion<void> material_editor::materials_grid_selection_changed(std::shared_ptr<material_item> selected)
{
    if (!selected) {
        co_return;
    }
    clear_errors();
    write_material(*selected);
    set_colours(selected->predominant_colours());
    set_safety_group_selection(selected->safety_group_assignments());
    // Taken before the media load, not after: what the user types while they load is a change.
    take_saved_state();
    co_await media_.show_stored_media(selected->media().items()).resume_on(services_.dispatcher);
}

void material_editor::write_material(const material_item& m)
{
    using DataModels::general_number_text;
    write_text(field::guid, text_of(m.guid()));
    write_text(field::part_number, text_of(m.part_number()));
    is_switch_ = m.is_switch();
    view_.set_is_switch_checked(is_switch_);
    is_switch_set_visibility(is_switch_);
    write_text(field::unit_price, general_number_text(m.unit_price()));
    write_text(field::type, text_of(m.type()));
    write_text(field::classification, text_of(m.classification()));
    write_text(field::supplier, text_of(m.supplier()));
    write_text(field::supplier_part_number, text_of(m.supplier_part_number()));
    write_text(field::manuf, text_of(m.manuf()));
    write_text(field::manuf_part_number, text_of(m.manuf_part_number()));
    write_text(field::description, text_of(m.description()));
    write_text(field::label_description, text_of(m.label_description()));
    write_text(field::mortar_count, std::to_string(m.mortar_count()));
    write_text(field::gross_weight, general_number_text(m.gross_weight()));
    write_text(field::net_explosive_weight, general_number_text(m.net_explosive_weight()));
    write_text(field::calibre, general_number_text(m.calibre()));
    write_text(field::shots, general_number_text(m.shots()));
    write_text(field::lift_time, general_number_text(m.lift_time()));
    write_text(field::duration, general_number_text(m.duration()));
    write_text(field::projectile_diameter, general_number_text(m.projectile_diameter()));
    write_text(field::projectile_mass, general_number_text(m.projectile_mass()));
    write_text(field::burst_diameter, general_number_text(m.burst_diameter()));
    write_text(field::muzzle_velocity, general_number_text(m.muzzle_velocity()));
    write_text(field::stock_level, general_number_text(m.stock_level()));
    write_text(field::stock_link, text_of(m.stock_link()));
    write_text(field::stock_link_id, text_of(m.stock_link_id()));
    write_text(field::stock_link_last_updated, text_of(m.stock_link_last_updated()));
    write_text(field::stock_location, text_of(m.stock_location()));
}

void material_editor::set_safety_group_selection(std::uint32_t mask)
{
    const std::size_t count = material_safety_group_defaults_.size();
    selected_groups_.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        selected_groups_[i] = (mask >> (i % group_bits) & 1U) != 0;
    }
    view_.set_safety_group_selection(selected_groups_);
}

void material_editor::new_guid_pressed()
{
    write_text(field::guid, DataModels::random_guid_text());
    mark_record_changed();
}

std::optional<double> material_editor::number(field f) const
{
    return DataModels::number_parser::parse_decimal(text(f));
}

std::optional<std::int32_t> material_editor::whole(field f) const
{
    const auto value = DataModels::number_parser::parse_integer(text(f));
    if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<field> material_editor::first_failed_non_switch_check(checked_values& v) const
{
    // Each check reads its field and stops at the first that fails; later checks may rely on
    // the values read before them.
    const auto price = number(field::unit_price);
    if (!price || *price < 0) {
        return field::unit_price;
    }
    v.unit_price = *price;
    const std::string& classification = text(field::classification);
    if (classification.empty() || DataModels::text_compare::equals_ignore_case(classification, "ALL")) {
        return field::classification;
    }
    const auto mortars = whole(field::mortar_count);
    if (!mortars || *mortars < 0) {
        return field::mortar_count;
    }
    v.mortar_count = *mortars;
    const auto gross = number(field::gross_weight);
    if (!gross || !(*gross > 0)) {
        return field::gross_weight;
    }
    v.gross_weight = *gross;
    const auto net = number(field::net_explosive_weight);
    if (!net || !(*net > 0) || *net > v.gross_weight) {
        return field::net_explosive_weight;
    }
    v.net_explosive_weight = *net;
    const auto mass = number(field::projectile_mass);
    if (!mass || *mass < 0 || *mass > v.gross_weight) {
        return field::projectile_mass;
    }
    v.projectile_mass = *mass;
    const auto burst = number(field::burst_diameter);
    if (!burst || *burst < 0) {
        return field::burst_diameter;
    }
    v.burst_diameter = *burst;
    const auto calibre = whole(field::calibre);
    if (!calibre || *calibre < 1) {
        return field::calibre;
    }
    v.calibre = *calibre;
    // The diameter is in millimetres, the burst in metres.
    const auto diameter = number(field::projectile_diameter);
    if (!diameter || *diameter < 0 || *diameter > v.calibre || *diameter / 1000.0 > v.burst_diameter) {
        return field::projectile_diameter;
    }
    v.projectile_diameter = *diameter;
    const auto velocity = number(field::muzzle_velocity);
    if (!velocity || *velocity < 0) {
        return field::muzzle_velocity;
    }
    v.muzzle_velocity = *velocity;
    const auto shots = whole(field::shots);
    if (!shots || *shots < 1) {
        return field::shots;
    }
    v.shots = *shots;
    const auto lift = number(field::lift_time);
    if (!lift || *lift < 0) {
        return field::lift_time;
    }
    v.lift_time = *lift;
    const auto stock = number(field::stock_level);
    if (!stock || *stock < 0) {
        return field::stock_level;
    }
    v.stock_level = *stock;
    if (text(field::stock_link_id).empty() && !text(field::stock_link).empty()) {
        return field::stock_link_id;
    }
    if (text(field::stock_link).empty() && !text(field::stock_link_id).empty()) {
        return field::stock_link;
    }
    return std::nullopt;
}

std::optional<field> material_editor::first_failed_check(checked_values& v) const
{
    if (!is_switch_) {
        if (const auto failed = first_failed_non_switch_check(v)) {
            return failed;
        }
    }
    for (const field required : {field::part_number, field::type, field::description}) {
        if (text(required).empty()) {
            return required;
        }
    }
    const std::size_t label_length = character_count(text(field::label_description));
    if (label_length < 1 || label_length > label_description_max_characters) {
        return field::label_description;
    }
    const auto duration = number(field::duration);
    if (!duration || *duration < 0) {
        return field::duration;
    }
    v.duration = *duration;
    return std::nullopt;
}

bool material_editor::save_material_pressed()
{
    clear_errors();
    checked_values values;
    if (const auto failed = first_failed_check(values)) {
        // The field may lie below the fold or on another item of the pivot: the user is taken to
        // it and told which it is, or the press would seem to do nothing.
        show_error(*failed);
        view_.show_editor_pivot();
        view_.focus_field(*failed);
        view_.set_editor_message(not_saved_text(*failed));
        return false;
    }
    auto target = DataModels::material_utils::material_item_find_by_guid(material_.material_items.items(), text(field::guid));
    const bool is_new = !target;
    if (is_new) {
        target = std::make_shared<material_item>();
    }
    store(*target, values);
    if (is_new) {
        material_.material_items.add(target);
    }
    take_saved_state();
    material_.save_needed = true;
    return true;
}

void material_editor::store(material_item& m, const checked_values& v) const
{
    // Switch items keep none of the supplier, maker and stock-link texts, whatever hidden boxes hold.
    const auto kept = [this](field f) { return is_switch_ ? std::string() : text(f); };
    m.set_guid(text(field::guid));
    m.set_part_number(text(field::part_number));
    m.set_is_switch(is_switch_);
    m.set_unit_price(v.unit_price);
    m.set_type(text(field::type));
    m.set_classification(kept(field::classification));
    m.set_manuf(kept(field::manuf));
    m.set_manuf_part_number(kept(field::manuf_part_number));
    m.set_supplier(kept(field::supplier));
    m.set_supplier_part_number(kept(field::supplier_part_number));
    m.set_description(text(field::description));
    m.set_label_description(text(field::label_description));
    m.set_mortar_count(v.mortar_count);
    m.set_gross_weight(v.gross_weight);
    m.set_net_explosive_weight(v.net_explosive_weight);
    m.set_calibre(v.calibre);
    m.set_shots(v.shots);
    m.set_lift_time(v.lift_time);
    m.set_duration(v.duration);
    m.set_predominant_colours(colours_);
    m.set_projectile_diameter(v.projectile_diameter);
    m.set_projectile_mass(v.projectile_mass);
    m.set_burst_diameter(v.burst_diameter);
    m.set_muzzle_velocity(v.muzzle_velocity);
    m.set_stock_level(v.stock_level);
    m.set_stock_link(kept(field::stock_link));
    m.set_stock_link_id(kept(field::stock_link_id));
    m.set_stock_link_last_updated(kept(field::stock_link_last_updated));
    m.set_stock_location(text(field::stock_location));
    media_.store_into(m);
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < selected_groups_.size() && i < material_safety_group_defaults_.size(); ++i) {
        if (selected_groups_[i] && material_safety_group_defaults_[i]) {
            mask |= group_bit(material_safety_group_defaults_[i]->group_number());
        }
    }
    m.set_safety_group_assignments(mask);
}

completion<void> material_editor::delete_material_pressed()
{
    const auto choice = co_await services_.dialogs.show_async(
        make_yes_no_dialog("Are you sure you want to delete the record?\nBe sure you have a backup!"));
    if (choice != content_dialog_result::primary) {
        co_return;
    }
    clear_errors();
    const auto target = DataModels::material_utils::material_item_find_by_guid(material_.material_items.items(), text(field::guid));
    if (!target) {
        show_error(field::part_number);
        co_return;
    }
    material_.material_items.remove(target);
    marked_changed_ = true;
    material_.save_needed = true;
}

void material_editor::set_colours(std::vector<std::uint32_t> colours)
{
    colours_ = std::move(colours);
    selected_colour_.reset();
    view_.set_colour_swatches(colours_);
}

void material_editor::predominant_colour_picker_changed(std::uint32_t argb)
{
    picker_colour_ = argb;
    view_.set_picker_colour(argb);
}

void material_editor::main_colours_selection_changed(std::optional<std::size_t> index)
{
    selected_colour_ = index && *index < colours_.size() ? index : std::nullopt;
}

void material_editor::main_colour_add_pressed()
{
    auto colours = colours_;
    colours.push_back(picker_colour_);
    set_colours(std::move(colours));
    mark_record_changed();
}

void material_editor::main_colour_remove_pressed()
{
    if (!selected_colour_) {
        return;
    }
    auto colours = colours_;
    colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(*selected_colour_));
    set_colours(std::move(colours));
    mark_record_changed();
}

void material_editor::move_selected_colour(std::ptrdiff_t by)
{
    if (!selected_colour_) {
        return;
    }
    const auto from = static_cast<std::ptrdiff_t>(*selected_colour_);
    const std::ptrdiff_t to = from + by;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(colours_.size())) {
        return;
    }
    auto colours = colours_;
    std::swap(colours[static_cast<std::size_t>(from)], colours[static_cast<std::size_t>(to)]);
    set_colours(std::move(colours));
    mark_record_changed();
}

void material_editor::main_colour_move_up_pressed()
{
    move_selected_colour(-1);
}

void material_editor::main_colour_move_down_pressed()
{
    move_selected_colour(+1);
}

}  // namespace Skorvan
