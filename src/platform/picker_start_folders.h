#pragma once

// Where a file picker opens: the folder last used for that kind of file, else the library the
// request names (the documents folder when it names none). Never the process's working folder,
// which is wherever the application happened to be started from.

#include "platform/file_picker_service.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Skorvan {

class picker_start_folders {
public:
    // The kind of file a request is for: its extensions, lower case, sorted and joined ("*" for
    // any file, "folder" for a folder). An open and a save picker of one extension share a kind.
    static std::string kind_of(const open_file_request& request);
    static std::string kind_of(const save_file_request& request);
    static std::string kind_of(const folder_request& request);

    // The library a picker opens in when nothing is remembered for its kind.
    static picker_start_location library_of(picker_start_location requested);

    // The folder last used for `kind`, while it still exists.
    std::optional<std::filesystem::path> remembered(const std::string& kind) const;
    // A file or folder was picked: its folder (a picked folder is its own) is the next start.
    void remember(const std::string& kind, const std::filesystem::path& picked, bool picked_is_folder);

private:
    std::map<std::string, std::filesystem::path> folders_;
};

}  // namespace Skorvan
