/*
 * Turns a picker request into a text key and keeps one folder per key, in memory only. The key
 * from kind_of is what remember() files a folder under and remembered() looks it up by; library_of
 * supplies the fallback when that lookup gives nothing.
 */
#include "platform/picker_start_folders.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace Skorvan {

namespace {

// Works on its own copy, which it rewrites: ".TXT", ".sks", ".txt" become ".sks,.txt". A "*"
// anywhere in the list makes the whole kind "*".
std::string kind_of_extensions(std::vector<std::string> extensions)
{
    for (auto& extension : extensions) {
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    // Sorting comes after lower-casing and before unique, which drops only neighbours that are
    // equal.
    std::sort(extensions.begin(), extensions.end());
    extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
    if (extensions.empty() || std::find(extensions.begin(), extensions.end(), "*") != extensions.end()) {
        return "*";
    }
    std::string kind;
    for (const auto& extension : extensions) {
        kind += (kind.empty() ? "" : ",") + extension;
    }
    return kind;
}

}  // namespace

std::string picker_start_folders::kind_of(const open_file_request& request)
{
    return kind_of_extensions(request.file_type_filter);
}

std::string picker_start_folders::kind_of(const save_file_request& request)
{
    // All choices are pooled into one list, so how a request groups its extensions does not affect
    // the key.
    std::vector<std::string> extensions;
    for (const auto& choice : request.file_type_choices) {
        extensions.insert(extensions.end(), choice.extensions.begin(), choice.extensions.end());
    }
    return kind_of_extensions(std::move(extensions));
}

std::string picker_start_folders::kind_of(const folder_request&)
{
    return "folder";
}

picker_start_location picker_start_folders::library_of(picker_start_location requested)
{
    return requested == picker_start_location::unspecified ? picker_start_location::documents_library : requested;
}

std::optional<std::filesystem::path> picker_start_folders::remembered(const std::string& kind) const
{
    const auto found = folders_.find(kind);
    if (found == folders_.end()) {
        return std::nullopt;
    }
    // With an error code, a folder that cannot be queried counts as absent instead of throwing.
    // Its entry stays, so it is offered again once it is back.
    std::error_code error;
    if (!std::filesystem::is_directory(found->second, error)) {
        return std::nullopt;
    }
    return found->second;
}

void picker_start_folders::remember(const std::string& kind, const std::filesystem::path& picked, bool picked_is_folder)
{
    // A bare file name has an empty parent path, which the next check turns away.
    std::filesystem::path folder = picked_is_folder ? picked : picked.parent_path();
    if (folder.empty() || !folder.is_absolute()) {
        return;  // a relative path would name the working folder again
    }
    folders_[kind] = std::move(folder);
}

}  // namespace Skorvan
