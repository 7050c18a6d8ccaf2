#pragma once

// What loading a script could not restore: one reason per lost piece, for the report at the end
// of the load and for the question the first save asks before the file loses them for good.
//
//     losses.sequence_skipped(2, "Position unknown: Left");
//     losses.report_title();    // "Sequence restore failure."
//     losses.report_text();     // "Position unknown: Left (sequence 2)\n\nScript has not been ..."
//     losses.summary();         // "1 sequence"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Skorvan {

class script_load_losses {
public:
    void sequence_skipped(std::int32_t sequence_number, const std::string& reason);
    void site_plan_item_skipped(const std::string& reason);
    void audio_file_lost(const std::string& stored_path);
    void show_date_time_unread(const std::string& stored_text);

    bool empty() const { return reasons_.empty(); }
    const std::vector<std::string>& reasons() const { return reasons_; }
    std::size_t sequences() const { return sequences_; }
    std::size_t site_plan_items() const { return site_plan_items_; }

    std::string report_title() const;
    // Each reason on its own line, then why the script is incomplete.
    std::string report_text() const;
    // What a save would drop, counted: "2 sequences, 1 site-plan item, the audio file".
    std::string summary() const;

private:
    std::vector<std::string> reasons_;
    std::size_t sequences_ = 0;
    std::size_t site_plan_items_ = 0;
    bool audio_file_ = false;
    bool show_date_time_ = false;
};

}  // namespace Skorvan
