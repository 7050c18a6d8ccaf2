// Materials exports (".skme"): the enciphered materials record in a length-prefixed string, then
// pairs of a media entry record and the media file's content, which the import stores in the local
// "media" folder (emptied for every input). In the JSON form the input is a 16-bit length and that
// much record text, then for each pair two 16-bit lengths and the entry's record text and content.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/base64.h"
#include "model/length_prefixed_string.h"
#include "model/material_export_options.h"
#include "model/material_file_utils.h"
#include "model/material_item.h"
#include "model/rc4.h"

namespace Skorvan::fuzzing {
namespace {

constexpr std::string_view key = build_settings::materials_export_key;

std::vector<std::uint8_t> export_of(fuzz_input& in)
{
    std::vector<std::uint8_t> bytes;
    length_prefixed_string::write(bytes, enveloped(text_of(in.bytes(in.u16())), key));
    while (!in.empty()) {
        const auto entry = in.bytes(in.u16());
        const auto content = in.bytes(in.u16());
        length_prefixed_string::write(bytes, enveloped(text_of(entry), key));
        length_prefixed_string::write(bytes, rc4::encrypt(base64::encode(content), key));
    }
    return bytes;
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using DataModels::material_file_utils;
    fuzz_input in(data, size);
    std::vector<std::uint8_t> bytes;
    if (form_of(in) == file_form::stored) {
        const auto rest = in.rest();
        bytes.assign(rest.begin(), rest.end());
    } else {
        bytes = export_of(in);
    }
    fresh_local_folder();
    const auto first = material_file_utils::import_materials_file(write_input_file("picked.skme", bytes));
    if (!first) {
        return 0;
    }
    check(first->failed_media >= 0, "failed media are counted up from none");
    const auto exported = fuzz_folder() / "exported.skme";
    check(material_file_utils::export_materials_file(first->material_items, DataModels::material_export_options{}, exported) !=
              material_file_utils::export_failed,
          "imported materials export");
    fresh_local_folder();
    const auto second = material_file_utils::import_materials_file(exported);
    check(second && second->failed_media == 0 && second->material_items.size() == first->material_items.size(),
          "an export of imported materials imports whole");
    return 0;
}
