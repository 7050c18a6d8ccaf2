// Adjustments files (cue remaps, ignored cues, pin-board addresses) the user picked.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/adjustments_file.h"
#include "model/adjustments_file_format.h"

// Loads the input as a file, saves what was read and loads that again. Input that does not load is
// an ordinary outcome; only a broken round trip aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using namespace Skorvan::DataModels;
    fuzz_input in(data, size);
    // Must run before in.rest(), because it consumes the first byte. For example, the bytes 01 7B
    // 7D select json_text and leave "{}" to be enveloped.
    const file_form form = form_of(in);
    const auto file = write_input_file("picked.ska", text_file_of(form, in.rest(), build_settings::adjustments_file_key));
    const auto first = adjustments_file::load_adjustments_file(file);
    if (!first) {
        return 0;
    }
    // The writer takes lists; a list missing from the file is written empty.
    const auto remaps = first->cue_remap_list ? *first->cue_remap_list : observable_collection<cue_remap_entry>();
    const auto ignores = first->cue_ignore_list ? *first->cue_ignore_list : observable_collection<cue_ignore_entry>();
    const auto board = first->pin_board_firing_address_positions_list.value_or(std::vector<std::uint16_t>{});
    const auto saved = fuzz_folder() / "saved.ska";
    check(adjustments_file::save_adjustments_file(remaps, ignores, board, saved) == 0, "adjustments that were read save");
    const auto again = adjustments_file::load_adjustments_file(saved);
    // The presence tests come first so that neither list is dereferenced when missing. The board
    // is compared as an optional, so a missing one differs even from an empty board.
    check(again && again->cue_remap_list && record_text(*again->cue_remap_list) == record_text(remaps) &&
              again->cue_ignore_list && record_text(*again->cue_ignore_list) == record_text(ignores) &&
              again->pin_board_firing_address_positions_list == board,
          "saved adjustments read back the same");
    return 0;
}
