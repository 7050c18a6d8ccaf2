/*
 * Gathers what a script load had to leave out and words it in two ways: the reasons in order of
 * arrival for the report, and counts for the summary. Each recording method adds a reason and also
 * raises a counter or sets a flag, so both wordings cover the same losses.
 */
#include "design/script_load_losses.h"

namespace Skorvan {

namespace {

std::string counted(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void script_load_losses::sequence_skipped(std::int32_t sequence_number, const std::string& reason)
{
    ++sequences_;
    reasons_.push_back(reason + " (sequence " + std::to_string(sequence_number) + ")");
}

void script_load_losses::site_plan_item_skipped(const std::string& reason)
{
    ++site_plan_items_;
    reasons_.push_back(reason + " (site plan)");
}

// A flag and not a count: a second call adds another reason, but the summary still names the audio
// file once.
void script_load_losses::audio_file_lost(const std::string& stored_path)
{
    audio_file_ = true;
    reasons_.push_back("Audio file not loaded: " + stored_path);
}

void script_load_losses::show_date_time_unread(const std::string& stored_text)
{
    show_date_time_ = true;
    reasons_.push_back("Show date and time not understood: " + stored_text);
}

std::string script_load_losses::report_title() const
{
    // One lost sequence decides the title, whatever else was lost with it.
    return sequences_ > 0 ? "Sequence restore failure." : "Script not fully restored.";
}

std::string script_load_losses::report_text() const
{
    std::string text;
    for (const auto& reason : reasons_) {
        if (!text.empty()) {
            text += "\n";
        }
        text += reason;
    }
    text += sequences_ > 0 ? "\nScript has not been fully restored as some sequences could not be loaded"
                           : "\nScript has not been fully restored";
    return text;
}

std::string script_load_losses::summary() const
{
    std::vector<std::string> parts;
    if (sequences_ > 0) {
        parts.push_back(counted(sequences_, "sequence", "sequences"));
    }
    if (site_plan_items_ > 0) {
        parts.push_back(counted(site_plan_items_, "site-plan item", "site-plan items"));
    }
    if (audio_file_) {
        parts.emplace_back("the audio file");
    }
    if (show_date_time_) {
        parts.emplace_back("the show date and time");
    }
    std::string text;
    for (const auto& part : parts) {
        // The separator goes before each part except the first, so nothing trails; without losses
        // the result is empty.
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

}  // namespace Skorvan
