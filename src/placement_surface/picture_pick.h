#pragma once

// Picking a picture for a site-plan dialog: a file-open picker offering ".jpg", ".gif", ".png"
// and ".bmp", then the picture's size. `taken` runs with the file and its size; `unreadable` when
// the file's size cannot be read; a cancelled picker runs neither. Nothing runs once `alive` has
// expired (the dialog closed meanwhile).

#include "platform/file_picker_service.h"
#include "platform/picture_reader.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace Skorvan {

inline const std::vector<std::string> picture_file_types{".jpg", ".gif", ".png", ".bmp"};

void pick_picture(file_picker_service& picker, picture_reader& reader, std::weak_ptr<int> alive,
                  std::function<void(const std::filesystem::path&, picture_properties)> taken,
                  std::function<void()> unreadable);

}  // namespace Skorvan
