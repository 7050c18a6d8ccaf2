/*
 * Moves the application settings between memory and either the local file or a file the user
 * picked. Loading the local file falls back to defaults, while an import reports failure as none,
 * so the caller can keep the settings it has.
 */
#include "model/application_settings_utils.h"

#include "build_settings.h"
#include "model/data_file.h"
#include "model/data_file_helpers.h"

namespace Skorvan::DataModels {

namespace {

// The load, save, export and import calls below all pass this one format, so a changed value also
// affects reading files already written.
constexpr data_file::wrapper_format settings_format{build_settings::application_settings_key, 1, "settings"};

std::shared_ptr<application_settings> shared(std::optional<application_settings> settings)
{
    return settings ? std::make_shared<application_settings>(std::move(*settings)) : nullptr;
}

}  // namespace

std::shared_ptr<application_settings> application_settings_utils::default_settings()
{
    // Each call builds new objects, so a caller can change the result without altering later
    // defaults.
    auto settings = std::make_shared<application_settings>();
    for (const auto type : default_label_types) {
        auto entry = std::make_shared<label_settings>();
        entry->set_label_type(std::string(type));
        settings->labels_settings.add(std::move(entry));
    }
    return settings;
}

std::shared_ptr<application_settings> application_settings_utils::load_application_settings_file()
{
    // This runs before the load, so a first start has a file to open.
    create_local_file_if_missing(local_file_name);
    auto settings = shared(data_file::load_local<application_settings>(local_file_name, settings_format));
    // The defaults are only returned here; they reach the file when the caller saves them.
    return settings ? settings : default_settings();
}

std::int32_t application_settings_utils::save_application_settings(const application_settings& settings)
{
    return data_file::save_local(local_file_name, settings_format, settings);
}

std::int32_t application_settings_utils::export_application_settings_file(const application_settings& settings,
                                                                           const std::filesystem::path& file)
{
    return data_file::export_to(file, settings_format, settings);
}

std::shared_ptr<application_settings> application_settings_utils::import_application_settings_file(
    const std::filesystem::path& file)
{
    return shared(data_file::import_from<application_settings>(file, settings_format));
}

}  // namespace Skorvan::DataModels
