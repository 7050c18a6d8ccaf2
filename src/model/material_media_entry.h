#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// One media file carried by a materials export, and the exported materials that refer to it.
struct material_media_entry {
    std::int32_t version = 1;
    // The file's name without folder.
    std::optional<std::string> media_name;
    // Where the exporting installation read it from.
    std::optional<std::string> original_path;
    std::vector<std::optional<std::string>> guids;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

// Two entries are one file when their media names are equal ignoring case; two absent entries are
// equal, an absent and a present one are not.
struct material_media_entry_equality_comparer {
    bool operator()(const material_media_entry* a, const material_media_entry* b) const;
    bool operator()(const std::shared_ptr<material_media_entry>& a, const std::shared_ptr<material_media_entry>& b) const
    {
        return (*this)(a.get(), b.get());
    }
};

}  // namespace Skorvan::DataModels
