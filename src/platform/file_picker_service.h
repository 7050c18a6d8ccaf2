#pragma once

// File pickers as a service: user documents are opened and saved only through a picker the user
// answered, and tests answer with a scripted fake. No choice (the picker was cancelled) is an
// empty optional.

#include "platform/callback_awaiter.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Skorvan {

// One entry of a save picker's type list: a description and its extensions with their dots
// (".sks").
struct file_type_choice {
    std::string description;
    std::vector<std::string> extensions;
};

// Where a picker opens; unspecified leaves it to the picker (the folder it last showed).
enum class picker_start_location { unspecified, documents_library, pictures_library };

struct open_file_request {
    // Extensions with their dots (".sks"); "*" or an empty list allows every file.
    std::vector<std::string> file_type_filter;
    picker_start_location start_location = picker_start_location::unspecified;
};

struct save_file_request {
    // Name offered in the picker, without the extension.
    std::string suggested_file_name;
    // The first choice is the default; its first extension is added when the user types none.
    std::vector<file_type_choice> file_type_choices;
    picker_start_location start_location = picker_start_location::unspecified;
};

struct folder_request {};

using picked_path = std::optional<std::filesystem::path>;

class file_picker_service {
public:
    using completion = std::function<void(picked_path)>;

    virtual ~file_picker_service() = default;

    virtual void pick_open_file(open_file_request request, completion done) = 0;
    virtual void pick_save_file(save_file_request request, completion done) = 0;
    virtual void pick_folder(folder_request request, completion done) = 0;

    [[nodiscard]] callback_awaiter<picked_path> pick_open_file_async(open_file_request request)
    {
        return callback_awaiter<picked_path>(
            [this, request = std::move(request)](completion done) mutable { pick_open_file(std::move(request), std::move(done)); });
    }
    [[nodiscard]] callback_awaiter<picked_path> pick_save_file_async(save_file_request request)
    {
        return callback_awaiter<picked_path>(
            [this, request = std::move(request)](completion done) mutable { pick_save_file(std::move(request), std::move(done)); });
    }
    [[nodiscard]] callback_awaiter<picked_path> pick_folder_async(folder_request request = {})
    {
        return callback_awaiter<picked_path>(
            [this, request](completion done) { pick_folder(request, std::move(done)); });
    }
};

}  // namespace Skorvan
