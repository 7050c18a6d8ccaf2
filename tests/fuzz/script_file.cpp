// Script files (".sks") opened from a file the user picked.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/script_file.h"
#include "model/script_utils.h"

// Writes the input as a script file, loads it, and checks that a loaded script survives being
// saved and loaded again. Input in the JSON form also goes straight to check_fast_reader_agrees
// before the file is written. Input that does not load, or loads without script content, ends the
// run without a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using DataModels::script_utils;
    fuzz_input in(data, size);
    const file_form form = form_of(in);
    const auto rest = in.rest();
    if (form == file_form::json_text) {
        check_fast_reader_agrees<DataModels::script_file>(text_of(rest));
    }
    const auto file = write_input_file("show.sks", text_file_of(form, rest, build_settings::script_file_key));
    const auto first = script_utils::load_script_file(file);
    if (!first || !first->script_content) {
        return 0;
    }
    const auto saved = fuzz_folder() / "saved.sks";
    check(script_utils::save_script(*first->script_content, saved) == 0, "a script that was read saves");
    const auto second = script_utils::load_script_file(saved);
    // Only the script content is compared, as record text.
    check(second && second->script_content && record_text(*second->script_content) == record_text(*first->script_content),
          "a saved script reads back the same");
    return 0;
}
