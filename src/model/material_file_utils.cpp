/*
 * Loads and saves the materials database, and writes and reads materials exports that carry media
 * files along. An export is a sequence of length-prefixed strings: the encoded materials list
 * first, then for each media file an entry record followed by its content. Exporting edits a copy
 * of the materials, collects their local media and writes everything in one replace. Importing
 * walks the same sequence, stores the files in the media folder and links them back to their
 * materials by guid. The two sides must agree on order, key and encoding.
 */
#include "model/material_file_utils.h"

#include "build_settings.h"
#include "model/atomic_file.h"
#include "model/base64.h"
#include "model/data_file.h"
#include "model/json_record.h"
#include "model/length_prefixed_string.h"
#include "model/data_file_helpers.h"
#include "model/material_media_entry.h"
#include "model/rc4.h"

#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Skorvan::DataModels {

namespace {

// The first key belongs to the database format, the second to every string of an export, media
// content included.
constexpr std::string_view database_key = build_settings::materials_file_key;
constexpr std::string_view export_key = build_settings::materials_export_key;

// Builds the same shape as material_file::write_json straight from a collection, without first
// placing it in a material_file. The field names and the null for an empty slot have to stay in
// step with material_file::read_json, which reads this back.
json wrapper_json(const observable_collection<material_item>& materials)
{
    json_writer out;
    out.field("file_version", std::int32_t{1});
    json items = json::array();
    for (const auto& item : materials) {
        if (!item) {
            items.push_back(nullptr);
            continue;
        }
        json_writer one;
        write_material_item_json(one, *item);
        items.push_back(one.take());
    }
    out.field("material_items", items);
    return out.take();
}

// Folds two cases into none: no file record at all, and a record whose list is null. An empty list
// is still a result.
std::optional<observable_collection<material_item>> items_of(std::optional<material_file> file)
{
    if (!file || !file->material_items) {
        return std::nullopt;
    }
    return std::move(file->material_items);
}

// A media path the export can carry: an absolute path naming a regular file that opens for
// reading. Web links and video ids never qualify.
bool opens_as_local_file(const std::string& path)
{
    if (path.empty() || path.front() != '/') {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    // Opening a directory read-only succeeds, so the type has to be checked as well. Asking the
    // open descriptor, not the path, ties the answer to the very file that was opened.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular;
}

void apply_field_options(material_item& m, const material_export_options& options)
{
    // Runs before any field is blanked, while the guid and part numbers are still the material's
    // own. With the part number mode and blank_part_number both set, a part number of `P-12` ends
    // up as the link id and the part number itself becomes empty.
    switch (options.stock_link_export_mode) {
    case stock_link_id_export_mode_guid: m.set_stock_link_id(m.guid()); break;
    case stock_link_id_export_mode_part_number: m.set_stock_link_id(m.part_number()); break;
    case stock_link_id_export_mode_supplier_part_number: m.set_stock_link_id(m.supplier_part_number()); break;
    case stock_link_id_export_mode_untouched: break;
    }
    // Before the supplier is taken from the part number, so both options together give our own
    // supplier name on a blank slate.
    if (options.blank_supplier) {
        m.set_supplier(std::string());
        m.set_supplier_part_number(std::string());
    }
    // Has to come before the part number is blanked, or the supplier part number would be copied
    // from an empty string.
    if (options.supplier_from_part_number) {
        m.set_supplier(options.supplier_name);
        m.set_supplier_part_number(m.part_number());
    }
    if (options.blank_part_number) {
        m.set_part_number(std::string());
    }
    if (options.blank_manufacturer) {
        m.set_manuf_part_number(std::string());
        m.set_manuf(std::string());
    }
    // This also clears a link id chosen by the switch at the top.
    if (options.blank_stock_link) {
        m.set_stock_link(std::string());
        m.set_stock_link_id(std::string());
        m.set_stock_link_last_updated(std::string());
    }
    // Placed after the blanking so that a link given in the options survives it.
    if (!options.stock_link.empty()) {
        m.set_stock_link(options.stock_link);
    }
    if (options.blank_stock_level) {
        m.set_stock_level(0.0);
    }
    if (options.blank_unit_price) {
        m.set_unit_price(0.0);
    }
    if (options.blank_stock_location) {
        m.set_stock_location(std::string());
    }
}

// Takes the material's local media files out of its list; in mode all they join `entries`, one
// entry per file name (ignoring case) naming every material that uses it.
void take_out_media(material_item& m, material_export_media_export_modes mode,
                    std::vector<std::shared_ptr<material_media_entry>>& entries)
{
    std::vector<std::string> kept;
    for (const auto& path : m.media()) {
        if (mode == material_export_media_mode_none) {
            continue;
        }
        // Web links and paths that do not open stay in the list as they are, in both remaining
        // modes.
        if (!opens_as_local_file(path)) {
            kept.push_back(path);
            continue;
        }
        // In cloud only mode a local file is dropped from the list without joining `entries`.
        if (mode != material_export_media_mode_all) {
            continue;
        }
        // A full entry is built before the search because the comparer works on two entries. If a
        // match exists, the candidate is discarded and only the guid is added to the entry found.
        auto candidate = std::make_shared<material_media_entry>();
        candidate->media_name = std::filesystem::path(path).filename().string();
        candidate->original_path = path;
        const material_media_entry_equality_comparer same_file;
        auto found = std::ranges::find_if(entries, [&](const auto& entry) { return same_file(entry, candidate); });
        if (found != entries.end()) {
            (*found)->guids.push_back(m.guid());
        } else {
            candidate->guids.push_back(m.guid());
            entries.push_back(std::move(candidate));
        }
    }
    // `kept` holds a subset of the list, so equal sizes mean nothing was removed and the list need
    // not be touched.
    if (kept.size() != m.media().size()) {
        m.media().clear();
        for (auto& path : kept) {
            m.media().add(std::move(path));
        }
    }
}

std::shared_ptr<material_item> find_by_guid(const observable_collection<material_item>& materials,
                                            const std::optional<std::string>& guid)
{
    // Empty slots are skipped, and the first match in list order wins.
    for (const auto& item : materials) {
        if (item && item->guid() == guid) {
            return item;
        }
    }
    return nullptr;
}

// Stores one carried file under the media folder. An existing file of that name is kept as it
// is: importing the same export twice is the normal case.
bool store_media(const std::filesystem::path& target, const std::vector<std::uint8_t>& content)
{
    std::error_code error;
    // With the error code overload a failed check does not throw; it counts as not existing, and
    // the write below then decides the result.
    if (std::filesystem::exists(target, error)) {
        return true;
    }
    return atomic_file::replace(target, content);
}

// The entry record and its content; none for a damaged or missing pair.
struct carried_media {
    material_media_entry entry;
    std::vector<std::uint8_t> content;
};

// `ended` means no further entry string could be read, `damaged` that an entry was there but it or
// its content could not be used.
enum class pair_read { ended, damaged, read };

// Reads one entry and its content, moving `at` past each string as it goes. `out` is complete only
// when the result is `read`; a damaged content can leave the entry already filled in.
pair_read read_media_pair(std::span<const std::uint8_t> bytes, std::size_t& at, carried_media& out)
{
    const auto entry_text = length_prefixed_string::read(bytes, at);
    if (!entry_text) {
        return pair_read::ended;
    }
    // Caught here and not in the import, so that one bad entry costs a media file and not the
    // materials already decoded.
    try {
        auto entry = record_from_json<material_media_entry>(data_file::decode_envelope(*entry_text, export_key));
        if (!entry) {
            return pair_read::damaged;
        }
        out.entry = std::move(*entry);
    } catch (const std::exception&) {
        return pair_read::damaged;
    }
    const auto content_text = length_prefixed_string::read(bytes, at);
    if (!content_text) {
        return pair_read::damaged;
    }
    // Undoes the export's steps in reverse: decrypt first, then decode the base64 text.
    const auto content_base64 = rc4::decrypt(*content_text, export_key);
    auto content = content_base64 ? base64::decode(*content_base64) : std::nullopt;
    if (!content) {
        return pair_read::damaged;
    }
    out.content = std::move(*content);
    return pair_read::read;
}

}  // namespace

// The import appends this name to the media folder, so it must be a single component: `clip.mp4`
// passes, `../clip.mp4` does not. Appending an absolute path would replace the folder altogether.
bool material_file_utils::is_plain_media_name(std::string_view media_name)
{
    // The two dot names contain no separator, yet they name directories, so the search below would
    // miss them.
    if (media_name.empty() || media_name == "." || media_name == "..") {
        return false;
    }
    // Separators of either system, drive letters and stream names, and a NUL that would cut the
    // name short.
    return media_name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::int32_t material_file_utils::save_materials(const observable_collection<material_item>& materials)
{
    try {
        return write_local_record_file(local_file_name, database_key, wrapper_json(materials));
    } catch (...) {
        return -1;
    }
}

observable_collection<material_item> material_file_utils::load_materials()
{
    // Done before loading, so a first run finds an empty file in place.
    create_local_file_if_missing(local_file_name);
    auto items = items_of(data_file::load_local_record<material_file>(local_file_name, database_key));
    // No usable list becomes an empty collection here, whereas load_materials_file passes the none
    // on to its caller.
    return items ? std::move(*items) : observable_collection<material_item>();
}

std::optional<observable_collection<material_item>> material_file_utils::load_materials_file(
    const std::filesystem::path& file)
{
    return items_of(data_file::import_record<material_file>(file, database_key));
}

std::int32_t material_file_utils::export_materials_file(const observable_collection<material_item>& materials,
                                                        const material_export_options& options,
                                                        const std::filesystem::path& file)
{
    try {
        // An independent copy through the stored form, so the live materials never change.
        auto copy = items_of(record_from_json<material_file>(wrapper_json(materials)));
        if (!copy) {
            return export_failed;
        }
        // Shared by all materials, so a file used by several is carried once with all their guids.
        std::vector<std::shared_ptr<material_media_entry>> entries;
        for (const auto& item : *copy) {
            if (item) {
                apply_field_options(*item, options);
                take_out_media(*item, options.material_export_media_export_mode, entries);
            }
        }
        std::vector<std::uint8_t> bytes;
        // The list goes first because the import takes the first string as the materials. It is
        // encoded after the loop so that it holds the edited fields and the reduced media lists.
        length_prefixed_string::write(bytes, data_file::encode_envelope(wrapper_json(*copy), export_key));
        bool media_missing = false;
        for (const auto& entry : entries) {
            // The file opened earlier but may be unreadable by now. Skipping both strings of its
            // pair keeps entry and content alternating, and the export still goes ahead with a
            // different return value.
            const auto content = atomic_file::read(*entry->original_path);
            if (!content) {
                media_missing = true;
                continue;
            }
            length_prefixed_string::write(bytes, data_file::encode_envelope(to_json_value(*entry), export_key));
            length_prefixed_string::write(bytes, rc4::encrypt(base64::encode(*content), export_key));
        }
        if (!atomic_file::replace(file, bytes)) {
            return export_failed;
        }
        return media_missing ? export_written_media_missing : export_written;
    } catch (...) {
        return export_failed;
    }
}

std::optional<material_import_result> material_file_utils::import_materials_file(const std::filesystem::path& file)
{
    try {
        const auto bytes = atomic_file::read(file);
        if (!bytes) {
            return std::nullopt;
        }
        std::size_t at = 0;
        const auto first = length_prefixed_string::read(*bytes, at);
        if (!first) {
            return std::nullopt;
        }
        // Without a usable materials list the import stops before it creates a folder or stores
        // any file.
        auto items = items_of(record_from_json<material_file>(data_file::decode_envelope(*first, export_key)));
        if (!items) {
            return std::nullopt;
        }
        material_import_result result{std::move(*items), 0};
        const auto media_folder = data_file::local_folder() / media_folder_name;
        std::error_code error;
        // A failure here is not fatal: files that then cannot be stored are counted one by one
        // below.
        std::filesystem::create_directories(media_folder, error);

        for (;;) {
            carried_media media;
            const auto read = read_media_pair(*bytes, at, media);
            if (read == pair_read::ended) {
                break;
            }
            // Reading stops at the first damaged pair, which adds one to the count however many
            // pairs follow it.
            if (read == pair_read::damaged) {
                ++result.failed_media;
                break;
            }
            const auto& name = media.entry.media_name;
            if (!name || !is_plain_media_name(*name)) {
                ++result.failed_media;
                // The offset already lies past this pair, so the next one can still be read.
                continue;
            }
            const auto target = media_folder / *name;
            if (!store_media(target, media.content)) {
                ++result.failed_media;
                continue;
            }
            // The export took the local path out of each material, so the stored location is added
            // here. Guids that match no material are passed over.
            for (const auto& guid : media.entry.guids) {
                if (auto material = find_by_guid(result.material_items, guid)) {
                    material->media().add(target.string());
                }
            }
        }
        return result;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Skorvan::DataModels
