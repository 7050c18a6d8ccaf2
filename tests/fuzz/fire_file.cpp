// Fire files (".skf"): the enciphered record in a length-prefixed string, then the show audio.
// In the JSON form the input is a 16-bit length, that many bytes of record text, and the audio
// section's bytes.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/fire_file.h"
#include "model/fire_file_utils.h"
#include "model/length_prefixed_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using DataModels::fire_file_utils;
    fuzz_input in(data, size);
    std::vector<std::uint8_t> bytes;
    if (form_of(in) == file_form::stored) {
        const auto rest = in.rest();
        bytes.assign(rest.begin(), rest.end());
    } else {
        const auto record = in.bytes(in.u16());
        check_fast_reader_agrees<DataModels::fire_file>(text_of(record));
        length_prefixed_string::write(bytes, enveloped(text_of(record), build_settings::fire_file_key));
        const auto audio = in.rest();
        bytes.insert(bytes.end(), audio.begin(), audio.end());
    }
    const auto file = write_input_file("show.skf", bytes);
    const auto first = fire_file_utils::load_fire_file(file);
    check((first != nullptr) == (fire_file_utils::decode(bytes) != nullptr), "the file and its bytes read alike");
    if (!first) {
        return 0;
    }
    const auto encoded = fire_file_utils::encode(*first);
    check(encoded.has_value(), "a fire file that was read can be written");
    const auto second = fire_file_utils::decode(*encoded);
    check(second && fire_file_utils::encode(*second) == encoded, "a written fire file reads back the same");
    return 0;
}
