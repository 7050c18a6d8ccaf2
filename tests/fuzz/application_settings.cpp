// Application settings: the local file read at start and an export the user picked.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/application_settings.h"
#include "model/application_settings_utils.h"

// Feeds the same bytes to the import and to the local loader, then round-trips the settings
// through an export.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using DataModels::application_settings_utils;
    fuzz_input in(data, size);
    const file_form form = form_of(in);
    const std::string file_bytes = text_file_of(form, in.rest(), build_settings::application_settings_key);

    const auto picked = application_settings_utils::import_application_settings_file(write_input_file("picked.skas", file_bytes));
    // The local copy goes in a subfolder that is emptied first, so the picked file beside it is
    // untouched. The loader runs inside the helper, after the file has been written.
    const auto local = load_local_file(application_settings_utils::local_file_name, file_bytes,
                                       [] { return application_settings_utils::load_application_settings_file(); });
    // Checked before the early return, so it holds even for bytes the import refuses.
    check(local != nullptr, "the local settings are never none");
    if (!picked) {
        return 0;
    }
    check(record_text(*local) == record_text(*picked), "the local and the picked settings read alike");
    const auto exported = fuzz_folder() / "exported.skas";
    check(application_settings_utils::export_application_settings_file(*picked, exported) == 0, "settings that were read export");
    const auto again = application_settings_utils::import_application_settings_file(exported);
    // Records are compared as JSON text, and a failed second import stops at the first operand
    // instead of being dereferenced.
    check(again && record_text(*again) == record_text(*picked), "exported settings read back the same");
    return 0;
}
