// A unit log's file (".skl", plain JSON text) and its HTML page.
#include "devices/unit_log.h"

#include "model/atomic_file.h"
#include "model/base64.h"
#include "model/debug_log.h"
#include "model/json_record.h"
#include "platform/thread_pool.h"

#include <algorithm>
#include <exception>

namespace Skorvan {

namespace {

// Percentages for the retrieve handler. Reading and parsing a file take 0 to 20 and the merge
// takes the rest, so progress_file_parsed plus progress_merge_span has to stay equal to
// progress_done (20 + 80 = 100).
constexpr std::int32_t progress_file_start = 0;
constexpr std::int32_t progress_file_read = 10;
constexpr std::int32_t progress_file_parsed = 20;
constexpr std::int32_t progress_merge_span = 80;
constexpr std::int32_t progress_done = 100;
constexpr std::size_t html_progress_every = 100;
// Only sizes the initial reservation. Rows longer than this still fit, at the cost of the string
// growing again.
constexpr std::size_t html_row_estimate = 160;

// The header row has three columns, so every row that log_html_page_get adds, including those for
// dropped numbers, must supply three cells.
constexpr std::string_view html_head =
    "<!DOCTYPE html><html><head><style>table {font-family: arial, sans-serif;border-collapse: collapse;width: 100%;}"
    "td, th {border: 1px solid #dddddd;text-align: left;padding: 8px;}tr:nth-child(even) {background: #ddeedd;}"
    "</style></head><body><h2>Unit log entries</h2><table><tr><th>Log number</th><th>Retrieved date</th>"
    "<th>Entry</th></tr>";
constexpr std::string_view html_tail = "</table> </body> </html>";

// A null handler means that nobody is listening. The call runs on the thread doing the work, and
// the same number channel carries both percentages and the retrieve_status codes.
void report(unit_log_retrieve_event_handler* handler, std::int32_t status)
{
    if (handler) {
        handler->retrieve_update(status);
    }
}

void report(unit_log_html_get_event_handler* handler, std::int32_t percent)
{
    if (handler) {
        handler->html_get_update(percent);
    }
}

// Each source character is looked at once, so the ampersand that starts an inserted entity is not
// escaped again. Bytes outside the five cases pass unchanged.
void append_escaped(std::string& html, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '\'':
            html += "&#39;";
            break;
        default:
            html += c;
        }
    }
}

// A file that parses but is not a log (no entry list, or no identity) is as unreadable as one that
// does not parse: merging it would add nothing and report success.
bool looks_like_unit_log(const json& value)
{
    if (!value.is_object()) {
        return false;
    }
    // An empty entry array passes, because a log without entries is still a log. The identity
    // fields are only tested for presence here; identity_mismatch compares their values later.
    const auto entries = value.find("log_entries");
    return entries != value.end() && entries->is_array() && value.contains("unit_type") &&
           value.contains("unit_serial_number");
}

// Does the reading on the calling thread and reports 0, 10 and 20 as it goes. An unreadable file,
// broken JSON, a wrong shape and a failed conversion all give the same empty result, so a caller
// cannot tell them apart. No failure status is reported here; load_log_file adds that itself.
std::optional<unit_log_content> read_content_now(const std::filesystem::path& file,
                                                 unit_log_retrieve_event_handler* event_handler)
{
    report(event_handler, progress_file_start);
    const auto bytes = atomic_file::read(file);
    if (!bytes) {
        return std::nullopt;
    }
    report(event_handler, progress_file_read);
    try {
        // The view borrows the buffer held by bytes, which lives until the function returns.
        const json value = parse_json_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!looks_like_unit_log(value)) {
            return std::nullopt;
        }
        auto content = record_from_json<unit_log_content>(value);
        if (!content) {
            return std::nullopt;
        }
        report(event_handler, progress_file_parsed);
        return content;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The name carries no extension. A display name X with serial number 42 gives
// skorvan_unit_log_X_serial_42.
std::string unit_log::default_log_file_name_get() const
{
    return "skorvan_unit_log_" + unit_display_name_ + "_serial_" + std::to_string(unit_serial_number_);
}

completion<std::int32_t> unit_log::save_log(std::filesystem::path file) const
{
    // The snapshot is taken on the calling thread before the job is queued, so entries added
    // afterwards are not in the file. The job holds its own copy and does not touch this object;
    // it borrows only the debug log, which must outlive it.
    unit_log_content content;
    content.unit_type = unit_type_;
    content.unit_display_name = unit_display_name_;
    content.unit_serial_number = unit_serial_number_;
    content.log_entries = log_entries();
    const debug_log& dbg_log = dbg_log_;
    return run_on<std::int32_t>(work_, [&dbg_log, content = std::move(content), file = std::move(file)] {
        try {
            // Written beside the old file and renamed over it: a failed save leaves the old log.
            if (atomic_file::replace(file, to_json_text(to_json_value(content)))) {
                return std::int32_t{0};
            }
        } catch (const std::exception& error) {
            dbg_log.log(std::string("unit_log: saving failed: ") + error.what());
            return save_failed;
        }
        dbg_log.log("unit_log: saving failed: " + file.string());
        return save_failed;
    });
}

// Neither overload uses a log's members, so a file can be examined without merging it. The handler
// is captured as a plain pointer and must stay alive until the completion is done.
completion<std::optional<unit_log_content>> unit_log::load_log_file_content(std::filesystem::path file,
                                                                            unit_log_retrieve_event_handler* event_handler)
{
    return load_log_file_content(std::move(file), event_handler, thread_pool::shared());
}

completion<std::optional<unit_log_content>> unit_log::load_log_file_content(std::filesystem::path file,
                                                                            unit_log_retrieve_event_handler* event_handler,
                                                                            executor& work)
{
    return run_on<std::optional<unit_log_content>>(
        work, [file = std::move(file), event_handler] { return read_content_now(file, event_handler); });
}

completion<std::int32_t> unit_log::load_log_file(std::filesystem::path file, unit_log_retrieve_event_handler* event_handler)
{
    // Holding self keeps this log alive until the job has run, even if the caller lets go of it.
    // The result is the number of entries added, or one of the load codes when the file is
    // unreadable or belongs to another unit.
    return run_on<std::int32_t>(work_, [this, self = keep_alive(), file = std::move(file), event_handler] {
        const auto content = read_content_now(file, event_handler);
        if (!content) {
            report(event_handler, retrieve_status_file_unreadable);
            return load_unreadable;
        }
        return merge_now(*content, event_handler);
    });
}

completion<std::int32_t> unit_log::log_content_merge(unit_log_content log_content,
                                                     unit_log_retrieve_event_handler* event_handler)
{
    return run_on<std::int32_t>(work_, [this, self = keep_alive(), content = std::move(log_content), event_handler] {
        return merge_now(content, event_handler);
    });
}

// The merge recognises entries by log number alone, and two units can use the same numbers, so
// this check has to come before any entry is added. The type is compared first: a file that
// differs in both type and serial number reports only the type.
std::int32_t unit_log::identity_mismatch(const unit_log_content_header& header,
                                         unit_log_retrieve_event_handler* event_handler) const
{
    if (header.unit_type != unit_type_) {
        report(event_handler, retrieve_status_other_unit_type);
        return load_other_unit_type;
    }
    if (header.unit_serial_number != unit_serial_number_) {
        report(event_handler, retrieve_status_other_serial);
        return load_other_serial;
    }
    return 0;
}

std::int32_t unit_log::merge_now(const unit_log_content& content, unit_log_retrieve_event_handler* event_handler)
{
    if (const std::int32_t mismatch = identity_mismatch(content, event_handler); mismatch != 0) {
        return mismatch;
    }
    const std::size_t count = content.log_entries.size();
    std::size_t done = 0;
    std::int32_t added = 0;
    for (const unit_log_entry& stored : content.log_entries) {
        ++done;
        // The division is safe from zero because the loop body runs only when there is an entry.
        // Multiplying first keeps the fraction in integer arithmetic: with 4 entries the first
        // gives 20 + 1 * 80 / 4 = 40 and the last gives 100.
        report(event_handler, progress_file_parsed + static_cast<std::int32_t>(done * progress_merge_span / count));
        // An entry already held wins over the file's copy, including its download date. Testing
        // this first also saves decoding records that would be dropped.
        if (holds(stored.log_number)) {
            continue;
        }
        // The decoded bytes are used only as a test here; the entry keeps its Base64 text. One bad
        // record is skipped and the rest still merge.
        if (!base64::decode(stored.log_data)) {
            dbg_log_.log("unit_log: skipping a stored record that is not Base64, ln: " + std::to_string(stored.log_number));
            continue;
        }
        unit_log_entry entry = stored;
        // Texts always come from the current decoder, never from the file.
        entry.log_description = log_decode_description(entry.log_data);
        if (add_entry(std::move(entry))) {
            ++added;
        }
    }
    // Also covers an empty entry list, for which the loop reports nothing.
    report(event_handler, progress_done);
    return added;
}

// Builds the page from a sorted copy of the entries, since gaps can only be found between
// neighbours in number order.
std::string unit_log::log_html_page_get(unit_log_html_get_event_handler* handler) const
{
    report(handler, 0);
    std::vector<unit_log_entry> entries = log_entries();
    std::sort(entries.begin(), entries.end(),
              [](const unit_log_entry& a, const unit_log_entry& b) { return a.log_number < b.log_number; });

    std::string html;
    html.reserve(html_head.size() + html_tail.size() + entries.size() * html_row_estimate);
    html += html_head;
    // Starting at -1 makes 0 the expected first number. A log that begins at 5 therefore opens
    // with a row for 0 - 4.
    std::int64_t previous = -1;
    std::size_t done = 0;
    for (const unit_log_entry& entry : entries) {
        // Numbers compare as signed 32-bit values, as the unit counts them.
        const std::int64_t number = static_cast<std::int32_t>(entry.log_number);
        // Entry 3 followed by 7 gives a row for 4 - 6. The equality test lets a repeated number
        // through: without it, 7 after 7 has a difference of 0 and would produce a row for 8 - 6.
        if (number != previous && number - previous != 1) {
            html += "<tr><td>{";
            html += std::to_string(static_cast<std::uint32_t>(previous + 1));
            html += " - ";
            html += std::to_string(static_cast<std::uint32_t>(number - 1));
            html += " dropped}</td><td/><td/></tr>";
        }
        previous = number;
        html += "<tr><td>";
        html += std::to_string(entry.log_number);
        html += "</td><td>";
        // A merged entry keeps the date text found in its file, so it has to be escaped just like
        // the description.
        append_escaped(html, entry.download_date);
        html += "</td><td>";
        append_escaped(html, entry.log_description);
        html += "</td></tr>";
        // With 250 entries the handler hears 40 after the first hundred and 80 after the second;
        // the final 100 is sent after the loop.
        if (++done % html_progress_every == 0) {
            report(handler, static_cast<std::int32_t>(static_cast<double>(done) / static_cast<double>(entries.size()) * 100.0));
        }
    }
    html += html_tail;
    report(handler, progress_done);
    return html;
}

}  // namespace Skorvan
