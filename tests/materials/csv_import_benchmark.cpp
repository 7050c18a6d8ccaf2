/*
 * Times the import of a 5000-cue show by each of the two CSV converters. The text is built once,
 * before the timed loop; every iteration then parses it with a new csv_reader and converts it, so
 * both steps are in the measured time. A result without a show, or with an unexpected number of
 * cues, stops the run with an error instead of giving a time for a failed import.
 */
#include "materials/finale3d.h"
#include "materials/skorvan_csv.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Skorvan {
namespace {

constexpr int show_cues = 5000;
// Distinct pins of 256 units of 16 cues; later Finale 3D rows chain onto earlier ones.
constexpr int distinct_pins = 4096;

// Cue times fall from cues * 0.25 to 0.25, so the rows arrive latest first. With 5000 cues, cue
// 4096 is back at firing address 1, cue number 1 (4096 / 16 % 256 + 1), yet all 5000 must come out
// as cues. The description is quoted because it contains a comma.
std::string own_format_show(int cues)
{
    std::string text = "info_fields,file_version,title,firing_pulse,ff_id\r\ninfo,1,Benchmark,0.05,7\r\n"
                       "cue_fields,cue_time,firing_address,cue_number,material_part_number,material_description,"
                       "material_calibre,material_duration,material_lift_time,material_safety_group_assignments,"
                       "position_name,hint\r\n"
                       "pause_point_fields,pause_time,hint\r\npause_point,600.5,Interval\r\n";
    for (int i = 0; i < cues; ++i) {
        text += "cue," + std::to_string((cues - i) * 0.25) + "," + std::to_string(i / 16 % 256 + 1) + "," +
                std::to_string(i % 16 + 1) + ",P-" + std::to_string(i % 40) + ",\"Comet, red\",75mm,2.5,1.5,G" +
                std::to_string(i % 8) + "|Front,Pos " + std::to_string(i % 12) + ",Cue " + std::to_string(i) + "\r\n";
    }
    return text;
}

std::string finale_show(int cues)
{
    std::string text = "Show export\r\n\r\nFIRING_HEADER_ROW,Event ID,Module Address,Pin Address,Ignition Event Time,"
                       "Prefire Delay,Device Delay,Effect Name,Product ID,Category,Caliber,Duration,Position Name,"
                       "Chain Identifier,Lockout Identifier,Firing Notes,Track Identifier,Rail,Angle,Pan,Tilt,Color,"
                       "Part Number,Vendor,Cost,Shots,Height,Width,Notes\r\n";
    for (int i = 0; i < cues; ++i) {
        // Row 4096 is the first to reuse a pin, module 1 pin 1, and so the first to carry a chain
        // identifier; a repeated pin without one is refused as a duplicate.
        text += "FIRING_DATA_ROW," + std::to_string(i) + "," + std::to_string(i / 16 % 256 + 1) + "," + std::to_string(i % 16 + 1) +
                "," + std::to_string(i * 0.1) + ",1.2,0.003,Red peony,P-75,Shell,\"3\"\"\",4.5,Barge " +
                std::to_string(i % 5) + (i >= distinct_pins ? ",C," : ",,") + "L" + std::to_string(i % 10) + ",Note,Track " + std::to_string(i % 3) +
                ",1,90,0,0,Red,PN,Vendor,1.5,1,10,10,Notes\r\n";
    }
    return text;
}

void own_format_import(benchmark::State& state)
{
    const std::string text = own_format_show(show_cues);
    const debug_log log;
    for (auto _ : state) {
        csv_reader reader(log);
        reader.read_string(text);
        auto result = skorvan_csv::skorvan_csv_to_firing_file(reader);
        if (!result.ff || result.ff->cues()->size() != show_cues) {
            state.SkipWithError(("import failed: " + result.error_str).c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(own_format_import)->Unit(benchmark::kMillisecond);

void finale3d_import(benchmark::State& state)
{
    const std::string text = finale_show(show_cues);
    const debug_log log;
    for (auto _ : state) {
        csv_reader reader(log);
        reader.read_string(text);
        auto result = finale3d::generic_csv_to_firing_file(reader, 0.05, 7);
        // The 904 rows from 4096 on merge into earlier cues, so 5000 rows leave 4096 cues.
        if (!result.ff || result.ff->cues()->size() != distinct_pins) {
            state.SkipWithError(("import failed: " + result.error_str).c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(finale3d_import)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Skorvan
