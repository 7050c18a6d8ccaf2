#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Skorvan {

// One shown element of the editor's media flip view, as the logic decides it; the view draws it
// and never reads a file or an address itself, except a local video file it plays.
struct material_media_element {
    enum class kind {
        loading,      // the entry's kind is still being found out
        picture,      // `bytes` hold the picture file's content
        video_file,   // the local video `file`
        web_video,    // a video at a web address; `bytes` arrive when it is first played
        video_link,   // a video id: `text` beside a link to the service's page
        unavailable,  // shown as "unavailable" with `text` (the entry) beneath
    };

    // Stays the element's name while entries before it come and go, so a late answer finds it.
    std::uint64_t id = 0;
    kind element_kind = kind::loading;
    std::string text;
    std::filesystem::path file;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

}  // namespace Skorvan
