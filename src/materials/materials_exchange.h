#pragma once

#include "materials/materials_page_services.h"
#include "materials/materials_page_view_interface.h"
#include "model/debug_log.h"
#include "model/material_db.h"
#include "model/material_file_utils.h"
#include "platform/completion.h"
#include "platform/content_dialog_service.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Skorvan {

// The import and export commands of the materials page: materials travel between installations
// in export files (".skx") that carry their media files.
class materials_exchange {
public:
    materials_exchange(const debug_log& dbg_log, DataModels::material_db& material, materials_page_view_interface& view,
                       materials_page_services& services);

    completion<void> import_materials_pressed();
    completion<void> export_materials_pressed();

    // Takes out of the incoming materials every full path outside the local media folder: the
    // import itself only stores paths inside it, and an export in mode all would carry whatever
    // file such a path names on this computer.
    void drop_foreign_media_paths(DataModels::material_import_result& imported) const;

private:
    completion<std::optional<DataModels::material_import_result>> read_import(std::filesystem::path file);
    completion<std::int32_t> write_export(std::filesystem::path file, DataModels::material_export_options options);
    callback_awaiter<content_dialog_result> report(std::string title, std::string message);

    const debug_log& dbg_log_;
    DataModels::material_db& material_;
    materials_page_view_interface& view_;
    materials_page_services& services_;
};

}  // namespace Skorvan
