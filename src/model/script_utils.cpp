#include "model/script_utils.h"

#include "build_settings.h"
#include "model/data_file.h"
#include "model/data_file_helpers.h"
#include "model/json_record.h"

#include <utility>

namespace Skorvan::DataModels {

namespace {

// The wrapper's members, shared by the record and by saving straight from a caller's script.
template <class Visitor, class Version, class Content>
void wrapper_members(Visitor& v, Version& file_version, Content& script_content)
{
    v.field("file_version", file_version).field("script_content", script_content);
}

}  // namespace

void script_file::write_json(json_writer& out) const
{
    wrapper_members(out, file_version, script_content);
}

void script_file::read_json(json_reader& in)
{
    wrapper_members(in, file_version, script_content);
}

std::int32_t script_utils::save_script(const script& s, const std::filesystem::path& file) noexcept
{
    try {
        // Written from the caller's record straight to text: a large show is neither copied nor
        // built into a tree to be saved.
        return write_record_members_file(file, build_settings::script_file_key,
                                         [&](json_writer& out) { wrapper_members(out, script_file::current_version, s); });
    } catch (...) {
        return -1;
    }
}

std::optional<script_file> script_utils::load_script_file(const std::filesystem::path& file) noexcept
{
    try {
        auto loaded = data_file::import_record<script_file>(file, build_settings::script_file_key);
        if (!loaded || !loaded->script_content) {
            return std::nullopt;
        }
        return loaded;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Skorvan::DataModels
