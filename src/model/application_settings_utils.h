#pragma once

#include "model/application_settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace Skorvan::DataModels {

// The application settings file in the local folder and its export to a file the user picked. The
// two hold the same record under the same key.
class application_settings_utils {
public:
    static constexpr std::string_view local_file_name = "application_settings.skas";
    // The label sheet types a new installation knows, in this order.
    static constexpr std::string_view default_label_types[] = {"Avery L7654", "Avery J8165"};

    // The stored settings; the defaults when the file is missing, empty or unreadable. Never none.
    static std::shared_ptr<application_settings> load_application_settings_file();
    // 0 written, -1 failed; a failure leaves the earlier file as it was.
    static std::int32_t save_application_settings(const application_settings& settings);
    static std::int32_t export_application_settings_file(const application_settings& settings,
                                                         const std::filesystem::path& file);
    // None when the file holds no settings or cannot be read.
    static std::shared_ptr<application_settings> import_application_settings_file(const std::filesystem::path& file);

    // Both sheet types with every adjustment 0.
    static std::shared_ptr<application_settings> default_settings();
};

}  // namespace Skorvan::DataModels
