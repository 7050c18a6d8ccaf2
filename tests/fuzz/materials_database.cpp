// The materials database: the local file the materials page loads at start, and a database file
// the user picked. Both forms go to both readers.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/material_file.h"
#include "model/material_file_utils.h"
#include "model/material_item.h"

namespace Skorvan::fuzzing {
namespace {

// Wraps the items in a whole file record, so two collections can be compared as one JSON text.
std::string materials_text(const observable_collection<DataModels::material_item>& items)
{
    DataModels::material_file file;
    file.material_items = items;
    return record_text(file);
}

}  // namespace
}  // namespace Skorvan::fuzzing

// Reads the same bytes as a picked file and as the local database, then saves and reloads what was
// read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using DataModels::material_file_utils;
    fuzz_input in(data, size);
    const file_form form = form_of(in);
    const std::string file_bytes = text_file_of(form, in.rest(), build_settings::materials_file_key);

    const auto picked = material_file_utils::load_materials_file(write_input_file("picked.skm", file_bytes));
    const auto local = load_local_file(material_file_utils::local_file_name, file_bytes,
                                       [] { return material_file_utils::load_materials(); });
    // When the picked file does not read, an empty collection stands in for it, so the local
    // loader must then give no items either.
    check(materials_text(local) == materials_text(picked ? *picked : decltype(local){}),
          "the local and the picked database read alike");
    if (!picked) {
        return 0;
    }
    // Clears out the local file written above, so the reload below can only see what
    // save_materials stored.
    fresh_local_folder();
    check(material_file_utils::save_materials(*picked) == 0, "materials that were read save");
    check(materials_text(material_file_utils::load_materials()) == materials_text(*picked), "saved materials read back the same");
    return 0;
}
