// Safety-group defaults of both kinds: the local files read at start and exports the user picked.
// The second byte picks material or position groups.
#include "build_settings.h"
#include "fuzz_data_files.h"
#include "model/material_safety_group_item.h"
#include "model/position_safety_group_item.h"
#include "model/safety_group_file.h"
#include "model/safety_group_utils.h"

namespace Skorvan::fuzzing {
namespace {

// Feeds one set of file bytes to both readers of safety groups, the import of a picked file and
// the load of the local defaults, and checks that they agree. Groups are compared as the JSON text
// that groups_text makes of them. When the import yields nothing, the run ends there; otherwise
// the picked groups are exported, imported again and must read the same. The entry point takes the
// form first, then the kind, then the rest as the text, and the seeds rely on that order.
template <class List>
std::string groups_text(const List& groups)
{
    using item = typename List::value_type::element_type;
    return to_json_text(DataModels::safety_group_file<item>::list_to_json(groups));
}

template <class Utils>
void read_groups(std::string_view local_file_name, const std::string& file_bytes)
{
    const auto picked = Utils::import_safety_group_file(write_input_file("picked.sksg", file_bytes));
    const auto local = load_local_file(local_file_name, file_bytes, [] { return Utils::load_safety_group_defaults(); });
    // Checked before the import's result is looked at, so bytes the import refuses must still give
    // 32 local groups.
    check(local.size() == 32, "the local groups are always all 32");
    if (!picked) {
        return;
    }
    check(picked->size() == 32, "imported groups are all 32");
    check(groups_text(local) == groups_text(*picked), "the local and the picked groups read alike");
    const auto exported = fuzz_folder() / "exported.sksg";
    check(Utils::export_safety_group_file(*picked, exported) == 0, "groups that were read export");
    const auto again = Utils::import_safety_group_file(exported);
    check(again && groups_text(*again) == groups_text(*picked), "exported groups read back the same");
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    using namespace Skorvan::DataModels;
    fuzz_input in(data, size);
    const file_form form = form_of(in);
    // Only the lowest bit counts; the seeds use 0 for material and 1 for position.
    if ((in.byte() & 1) == 0) {
        read_groups<material_safety_group_utils>(material_safety_group_utils::local_file_name,
                                                 text_file_of(form, in.rest(), build_settings::material_safety_groups_key));
    } else {
        read_groups<position_safety_group_utils>(position_safety_group_utils::local_file_name,
                                                 text_file_of(form, in.rest(), build_settings::position_safety_groups_key));
    }
    return 0;
}
