#pragma once

#include "materials/material_media_element.h"
#include "materials/materials_page_services.h"
#include "materials/materials_page_view_interface.h"
#include "model/debug_log.h"
#include "model/material_item.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

class local_media_file;

// The media part of the material editor: the entries of the record in the editor, one shown
// element per entry in the flip view, the three ways of adding an entry and removing one.
//
// An entry's kind is told from its text before anything is fetched: a web address is probed for
// its content type, a full path is opened as a local file, anything else is a video id. A web
// picture comes through the size-capped fetch; a web video is fetched the first time it is played
// and plays from memory, so the player never opens an address. Opening another material abandons
// the probes of the previous one.
class material_media_editor {
public:
    // Shown beside a video id, followed by the id.
    static constexpr std::string_view video_page_address = "https://www.youtube.com/watch?v=";

    material_media_editor(const debug_log& dbg_log, materials_page_view_interface& view, materials_page_services& services,
                          std::function<void()> mark_record_changed);

    // The entry texts in flip-view order.
    const std::vector<std::string>& media_flip_view_uris() const { return media_flip_view_uris_; }
    const std::vector<material_media_element>& elements() const { return elements_; }
    std::optional<std::size_t> shown_index() const { return shown_; }

    // Opening a material: every entry is listed at once (so a save meanwhile keeps them all) and
    // then shown one after another. Marks nothing.
    completion<void> show_stored_media(std::vector<std::string> entries);

    completion<void> add_media_file_pressed();
    completion<void> add_media_url_pressed();
    completion<void> add_media_yt_id_pressed();
    void remove_media_pressed();
    // The user flipped to another element.
    void media_flip_view_selection_changed(std::size_t index);
    // The user pressed play on a web video that has not been fetched yet.
    completion<void> media_video_play_requested(std::uint64_t element_id);

    // Saving: the material's media become the entries unless they hold the same texts already.
    void store_into(DataModels::material_item& material) const;

private:
    std::uint64_t append(std::string uri, material_media_element element);
    // False when the element is gone (removed, or a newer opening cleared the list).
    bool replace_element(std::uint64_t id, material_media_element element);
    std::optional<std::size_t> index_of(std::uint64_t id) const;
    void clear();

    // The shown element of a stored entry; never fails.
    completion<material_media_element> resolve_stored(std::string entry);
    completion<material_media_element> resolve_web(std::string address);
    completion<material_media_element> web_picture(std::string address);
    material_media_element resolve_file(const std::string& path);
    // The element of a picture or video file; none for a file of another kind.
    std::optional<material_media_element> file_element(local_media_file& file, const std::string& path,
                                                       const std::string& type);
    material_media_element resolve_video_id(const std::string& text) const;
    callback_awaiter<content_dialog_result> show_url_error_async(std::string message);

    const debug_log& dbg_log_;
    materials_page_view_interface& view_;
    materials_page_services& services_;
    std::function<void()> mark_record_changed_;

    std::vector<std::string> media_flip_view_uris_;
    std::vector<material_media_element> elements_;  // elements_[i] shows media_flip_view_uris_[i]
    std::optional<std::size_t> shown_;
    std::uint64_t next_id_ = 1;
    // Bumped by every opening; an opening that sees another number has been abandoned.
    std::uint64_t opening_generation_ = 0;
    std::vector<std::uint64_t> videos_fetching_;
};

}  // namespace Skorvan
