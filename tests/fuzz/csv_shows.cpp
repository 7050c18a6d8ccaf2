// CSV: the CSV reader and both show importers, Finale 3D's generic CSV and the system's own. The
// first byte picks the reader and the reader's strictness; the rest is the file. A show that
// imports must be one the fire-file writer takes and its reader gives back.
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "materials/finale3d.h"
#include "materials/skorvan_csv.h"
#include "model/csv_reader.h"
#include "model/debug_log.h"
#include "model/fire_file.h"
#include "model/fire_file_utils.h"
#include "model/time_source.h"

namespace Skorvan::fuzzing {
namespace {

// Shows get a fixed date, so an input imports the same way every time.
class fixed_wall_clock final : public wall_time_source {
public:
    time_point now() const override { return time_point(std::chrono::seconds(1'798'761'600)); }
};

void read_all_records(csv_reader& reader, std::size_t text_size)
{
    std::vector<std::string> headers;
    // Every record takes at least one byte or ends the text, so more records than bytes means the
    // reader has stopped advancing.
    for (std::size_t records = 0; records <= text_size + 1; ++records) {
        const auto record = reader.read_record(records == 0 ? nullptr : &headers);
        if (record.result != record_result_code_okay_end_of_line) {
            return;
        }
        if (records == 0) {
            for (const auto& [column, field] : record.fields) {
                headers.push_back(field.value);
            }
        }
    }
    property_broken("the CSV reader advances with every record");
}

void check_show(const std::shared_ptr<DataModels::fire_file>& ff, const std::string& error)
{
    check((ff != nullptr) == error.empty(), "an import gives a show or an error text, never both");
    if (!ff) {
        return;
    }
    const auto bytes = DataModels::fire_file_utils::encode(*ff);
    check(bytes.has_value(), "an imported show can be written as a fire file");
    const auto read = DataModels::fire_file_utils::decode(*bytes);
    check(read && DataModels::fire_file_utils::encode(*read) == bytes, "an imported show reads back as written");
}

}  // namespace
}  // namespace Skorvan::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Skorvan;
    using namespace Skorvan::fuzzing;
    static const debug_log dbg;
    static const fixed_wall_clock clock;
    fuzz_input in(data, size);
    const std::uint8_t choice = in.byte();
    const auto rest = in.rest();
    csv_reader reader(dbg);
    reader.set_refuse_stray_quotes((choice & 4) != 0);
    switch (choice % 4) {
    case 0:
        check(reader.read(write_input_file("show.csv", rest)) == 0, "a CSV file that exists reads");
        read_all_records(reader, rest.size());
        break;
    case 1: {
        reader.read_string(std::string(text_of(rest)));
        const auto result = finale3d::generic_csv_to_firing_file(reader, 0.5, 7, clock);
        check_show(result.ff, result.error_str);
        break;
    }
    default: {
        reader.read_string(std::string(text_of(rest)));
        const auto result = skorvan_csv::skorvan_csv_to_firing_file(reader, clock);
        check_show(result.ff, result.error_str);
        break;
    }
    }
    return 0;
}
