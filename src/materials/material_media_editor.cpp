/*
 * Keeps the media entries of the edited material as two parallel lists, the entry texts and the
 * elements shown for them, and mirrors each change to the view. An entry is classified by its
 * text, then by the content type of the address or file behind it, and ends as a picture, a video,
 * a video id or unavailable. Slow steps are coroutines, and the list may change while they wait,
 * so they find their element again by id rather than by index. Added entries pass through append,
 * and store_into finally writes the texts to the record.
 */
#include "materials/material_media_editor.h"

#include "materials/local_media_file.h"
#include "materials/web_address_text.h"
#include "model/text_compare.h"
#include "platform/content_dialog_service.h"
#include "platform/file_picker_service.h"
#include "platform/media_type_service.h"
#include "platform/ui_dispatcher.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Skorvan {

namespace {

using element_kind = material_media_element::kind;

// These only filter the picker. The kind is decided later from the file's content, so a sound file
// can be picked here and still yield no element.
const std::vector<std::string> media_file_types{".jpg", ".jpeg", ".png", ".bmp", ".gif", ".mpg", ".mpeg",
                                                ".mov", ".avi", ".mp2", ".mp3", ".mp4", ".m4v", ".mp4v"};

// The length test comes first so that a text shorter than the prefix fails at once. "Image/PNG"
// matches "image", while "im" does not.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && DataModels::text_compare::equals_ignore_case(text.substr(0, prefix.size()), prefix);
}

bool is_image(std::string_view content_type)
{
    return starts_with_ignoring_case(content_type, "image");
}

bool is_video(std::string_view content_type)
{
    return starts_with_ignoring_case(content_type, "video");
}

// The id stays 0 here; append or replace_element gives the element its real one.
material_media_element element_of(element_kind kind, std::string text)
{
    material_media_element element;
    element.element_kind = kind;
    element.text = std::move(text);
    return element;
}

material_media_element picture_of(std::string text, std::vector<std::uint8_t> bytes)
{
    material_media_element element = element_of(element_kind::picture, std::move(text));
    // The bytes are shared and constant, so copying an element into the list and handing it to the
    // view does not duplicate the picture.
    element.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return element;
}

material_media_element video_file_of(std::string path)
{
    // The path is copied into the text before the next line moves it into the file member; the
    // other way round the text would be empty.
    material_media_element element = element_of(element_kind::video_file, path);
    element.file = std::move(path);
    return element;
}

text_entry_request text_entry(std::string title)
{
    text_entry_request request;
    request.title = std::move(title);
    request.primary_button_text = "Ok";
    request.secondary_button_text = "Cancel";
    return request;
}

}  // namespace

material_media_editor::material_media_editor(const debug_log& dbg_log, materials_page_view_interface& view,
                                             materials_page_services& services, std::function<void()> mark_record_changed)
    : dbg_log_(dbg_log), view_(view), services_(services), mark_record_changed_(std::move(mark_record_changed))
{
}

// Both lists grow together before the view is told, which keeps elements_[i] matched with
// media_flip_view_uris_[i]. The first entry of an empty list also becomes the shown one; later
// entries leave the selection alone. The returned id lets a caller replace a placeholder after
// waiting.
std::uint64_t material_media_editor::append(std::string uri, material_media_element element)
{
    element.id = next_id_++;
    media_flip_view_uris_.push_back(std::move(uri));
    elements_.push_back(element);
    view_.add_media(element);
    if (!shown_) {
        shown_ = 0;
        view_.show_media(shown_);
    }
    return element.id;
}

// Indexes shift when an earlier entry is removed, so an index must be looked up afresh after every
// wait.
std::optional<std::size_t> material_media_editor::index_of(std::uint64_t id) const
{
    const auto found = std::ranges::find_if(elements_, [id](const auto& element) { return element.id == id; });
    if (found == elements_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - elements_.begin());
}

// Swaps what is shown without touching the entry text or the position. The new element takes over
// the old id, so later answers for the same entry still find it.
bool material_media_editor::replace_element(std::uint64_t id, material_media_element element)
{
    const auto index = index_of(id);
    if (!index) {
        return false;
    }
    element.id = id;
    elements_[*index] = element;
    view_.replace_media(*index, element);
    return true;
}

// next_id_ is deliberately not reset here: ids are not reused for the next material, so a late
// answer for a cleared element matches nothing.
void material_media_editor::clear()
{
    media_flip_view_uris_.clear();
    elements_.clear();
    shown_.reset();
    view_.clear_media();
    view_.show_media(shown_);
}

// The entries are taken by value because the coroutine goes on using them after its first wait.
completion<void> material_media_editor::show_stored_media(std::vector<std::string> entries)
{
    const std::uint64_t generation = ++opening_generation_;
    clear();
    std::vector<std::uint64_t> ids;
    ids.reserve(entries.size());
    // All placeholders are appended before the first wait, and their ids are kept in entry order
    // for the replacements below.
    for (const auto& entry : entries) {
        ids.push_back(append(entry, element_of(element_kind::loading, entry)));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        material_media_element shown = co_await resolve_stored(entries[i]).resume_on(services_.dispatcher);
        // If this opening is number 4 and another starts during the wait, the counter is 5 and
        // this one stops without touching the new list.
        if (generation != opening_generation_) {
            co_return;  // another material was opened meanwhile
        }
        // An entry the user removed meanwhile is simply not found, and the loop goes on with the
        // next.
        replace_element(ids[i], std::move(shown));
    }
}

// The order of the tests decides the kind: a web address first, then a full path, and whatever is
// left is treated as a video id. Nothing is fetched or opened for that last case.
completion<material_media_element> material_media_editor::resolve_stored(std::string entry)
{
    if (web_address_text::is_web_address(entry)) {
        co_return co_await resolve_web(entry).resume_on(services_.dispatcher);
    }
    if (web_address_text::is_absolute_path(entry)) {
        co_return resolve_file(entry);
    }
    co_return resolve_video_id(entry);
}

// Only the content type is asked for here; a picture's body is fetched in a second request and a
// video's not until it is played. A failed probe or another content type falls back to
// resolve_video_id, which settles on a link or an unavailable element.
completion<material_media_element> material_media_editor::resolve_web(std::string address)
{
    const http_probe_result probe =
        co_await http_utils::http_get_content_type_async(address, services_.web_options).resume_on(services_.dispatcher);
    const std::string logged = web_address_text::for_log(address);
    if (!probe.responded) {
        dbg_log_.log("Load url: " + logged + ", failed: " + probe.error);
        co_return resolve_video_id(address);
    }
    dbg_log_.log("Load url: " + logged + ", content type: " + probe.content_type);
    if (is_image(probe.content_type)) {
        co_return co_await web_picture(address).resume_on(services_.dispatcher);
    }
    if (is_video(probe.content_type)) {
        co_return element_of(element_kind::web_video, address);
    }
    co_return resolve_video_id(address);
}

completion<material_media_element> material_media_editor::web_picture(std::string address)
{
    // A copy of the shared options, so the picture limit applies to this request alone.
    http_get_options options = services_.web_options;
    options.max_body_bytes = services_.max_picture_bytes;
    const http_get_result fetched = co_await http_utils::http_get_body_async(address, options).resume_on(services_.dispatcher);
    if (!fetched.success) {
        dbg_log_.log("Load url: " + web_address_text::for_log(address) + ", failed: " + fetched.error);
        // The address stays as the element's text, so the view can still show which entry failed.
        co_return element_of(element_kind::unavailable, address);
    }
    co_return picture_of(address, std::vector<std::uint8_t>(fetched.body.begin(), fetched.body.end()));
}

material_media_element material_media_editor::resolve_file(const std::string& path)
{
    std::string why;
    auto file = local_media_file::open(path, why);
    if (!file) {
        dbg_log_.log("Load file: " + path + ", failed: " + why);
        return resolve_video_id(path);
    }
    // The type comes from the first bytes of the file, not from its extension.
    const std::string type = services_.media_types.content_type_of(file->head());
    dbg_log_.log("Load file: " + path + ", content type: " + type);
    auto element = file_element(*file, path, type);
    return element ? std::move(*element) : resolve_video_id(path);
}

// An empty result means the file is neither picture nor video. A picture that cannot be read or
// exceeds the limit is different: it returns an unavailable element, so the caller still has
// something to list.
std::optional<material_media_element> material_media_editor::file_element(local_media_file& file, const std::string& path,
                                                                          const std::string& type)
{
    if (is_image(type)) {
        auto content = file.read_all(services_.max_picture_bytes);
        if (!content) {
            dbg_log_.log("Load file: " + path + ", failed: unreadable or too large");
            return element_of(element_kind::unavailable, path);
        }
        return picture_of(path, std::move(*content));
    }
    if (is_video(type)) {
        // A video file is not read into memory; the element carries its path and the view plays it
        // from there.
        return video_file_of(path);
    }
    return std::nullopt;
}

material_media_element material_media_editor::resolve_video_id(const std::string& text) const
{
    return element_of(web_address_text::is_plain_video_id(text) ? element_kind::video_link : element_kind::unavailable, text);
}

completion<void> material_media_editor::add_media_file_pressed()
{
    open_file_request request;
    request.file_type_filter = media_file_types;
    request.start_location = picker_start_location::pictures_library;
    const picked_path picked = co_await services_.pickers.pick_open_file_async(request);
    // Cancelling the picker ends here, before anything is added or the record is marked.
    if (!picked) {
        co_return;
    }
    const std::string path = picked->string();
    std::string why;
    if (auto file = local_media_file::open(path, why)) {
        const std::string type = services_.media_types.content_type_of(file->head());
        dbg_log_.log("Add file: " + path + ", content type: " + type);
        if (auto element = file_element(*file, path, type)) {
            append(path, std::move(*element));
        }
    } else {
        dbg_log_.log("Add file: " + path + ", failed: " + why);
    }
    // Also for a file of another kind (a sound, say), which adds nothing.
    mark_record_changed_();
}

completion<void> material_media_editor::add_media_url_pressed()
{
    const text_entry_result entered = co_await services_.dialogs.show_text_entry_async(text_entry("Enter URL"));
    // Only the secondary button counts as cancelling; any other way of closing goes on with the
    // text entered.
    if (entered.button == content_dialog_result::secondary) {
        co_return;
    }
    const std::string address = entered.text;
    // Checked before the probe, so text that is not a web address causes no request.
    if (!web_address_text::is_web_address(address)) {
        co_await show_url_error_async("Could not communicate to URL");
        co_return;
    }
    const http_probe_result probe =
        co_await http_utils::http_get_content_type_async(address, services_.web_options).resume_on(services_.dispatcher);
    if (!probe.responded) {
        dbg_log_.log("Add url: " + web_address_text::for_log(address) + ", failed: " + probe.error);
        co_await show_url_error_async("URL did not respond");
        co_return;
    }
    dbg_log_.log("Add url: " + web_address_text::for_log(address) + ", content type: " + probe.content_type);
    mark_record_changed_();
    if (is_image(probe.content_type)) {
        // The entry is listed as loading before the download, so a save in the meantime already
        // includes it. If it is removed while the picture loads, replace_element finds no such id
        // and the picture is dropped.
        const std::uint64_t id = append(address, element_of(element_kind::loading, address));
        replace_element(id, co_await web_picture(address).resume_on(services_.dispatcher));
    } else if (is_video(probe.content_type)) {
        append(address, element_of(element_kind::web_video, address));
    } else {
        co_await show_url_error_async("URL neither image nor video");
    }
}

callback_awaiter<content_dialog_result> material_media_editor::show_url_error_async(std::string message)
{
    return services_.dialogs.show_async(make_dismiss_dialog("URL add error", std::move(message)));
}

completion<void> material_media_editor::add_media_yt_id_pressed()
{
    const text_entry_result entered = co_await services_.dialogs.show_text_entry_async(text_entry("Enter YouTube Video ID"));
    if (entered.button == content_dialog_result::secondary) {
        co_return;
    }
    // Only empty text is refused. Text that is not a plain video id still becomes an entry, shown
    // as unavailable.
    if (entered.text.empty()) {
        co_await services_.dialogs.show_async(make_dismiss_dialog("YouTube ID add error", "No ID given"));
        co_return;
    }
    append(entered.text, resolve_video_id(entered.text));
    mark_record_changed_();
}

// Erases the same position from both lists and from the view, then picks the neighbour to show.
// With three entries, removing index 2 shows index 1, while removing index 0 shows 0 again, now
// the former second entry.
void material_media_editor::remove_media_pressed()
{
    if (!shown_) {
        return;
    }
    const std::size_t index = *shown_;
    const auto at = static_cast<std::ptrdiff_t>(index);
    media_flip_view_uris_.erase(media_flip_view_uris_.begin() + at);
    elements_.erase(elements_.begin() + at);
    view_.remove_media(index);
    // The empty case is tested first because size() - 1 would wrap round on an empty list.
    shown_ = elements_.empty() ? std::nullopt : std::optional<std::size_t>(std::min(index, elements_.size() - 1));
    view_.show_media(shown_);
    mark_record_changed_();
}

void material_media_editor::media_flip_view_selection_changed(std::size_t index)
{
    // A selection that is already shown returns early, so the view is not told again what it just
    // reported.
    if (index >= elements_.size() || shown_ == index) {
        return;
    }
    shown_ = index;
    view_.show_media(shown_);
}

// Fetches a web video on its first play. The request is ignored if the element is gone, is of
// another kind, already has its bytes or is being fetched, so pressing play twice starts one
// download.
completion<void> material_media_editor::media_video_play_requested(std::uint64_t element_id)
{
    const auto index = index_of(element_id);
    if (!index || elements_[*index].element_kind != element_kind::web_video || elements_[*index].bytes ||
        std::ranges::find(videos_fetching_, element_id) != videos_fetching_.end()) {
        co_return;
    }
    videos_fetching_.push_back(element_id);
    // Copied before the wait, because the list may be changed or cleared while the video
    // downloads.
    const std::string address = elements_[*index].text;
    http_get_options options = services_.web_options;
    options.max_body_bytes = services_.max_web_video_bytes;
    const http_get_result fetched = co_await http_utils::http_get_body_async(address, options).resume_on(services_.dispatcher);
    // Released on success and failure alike, before the result is examined.
    std::erase(videos_fetching_, element_id);
    material_media_element element = element_of(element_kind::web_video, address);
    if (fetched.success) {
        element.bytes = std::make_shared<const std::vector<std::uint8_t>>(fetched.body.begin(), fetched.body.end());
    } else {
        dbg_log_.log("Play url: " + web_address_text::for_log(address) + ", failed: " + fetched.error);
        // The changed kind also makes the first test of this method refuse further plays of this
        // element.
        element.element_kind = element_kind::unavailable;
    }
    replace_element(element_id, std::move(element));
}

// Compares the number of entries and looks each text up in the stored media, without regard to
// order: stored {a, b} against {b, a} counts as the same and keeps the stored order. Otherwise the
// record's media are rebuilt in flip-view order.
void material_media_editor::store_into(DataModels::material_item& material) const
{
    const auto& stored = material.media();
    const bool same = stored.size() == media_flip_view_uris_.size() &&
                      std::ranges::all_of(media_flip_view_uris_, [&](const std::string& uri) {
                          return std::ranges::find(stored, uri) != stored.end();
                      });
    if (same) {
        return;
    }
    material.media().clear();
    for (const auto& uri : media_flip_view_uris_) {
        material.media().add(uri);
    }
}

}  // namespace Skorvan
