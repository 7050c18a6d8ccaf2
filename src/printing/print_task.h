#pragma once

// What the print pipeline hands a host about the print task the system print dialog runs: its
// options, which the host may set before the preview, the sheet's description and how it ended.

#include <cstdint>

namespace Skorvan {

// How a print task ended.
enum class print_task_completion : std::int32_t { abandoned = 0, canceled = 1, failed = 2, submitted = 3 };

// Whether the printer may print up to the paper's edge. Label sheets print borderless, so the
// label positions do not move with the printer's own margins.
// The value is the one the platform's print options use.
enum class print_bordering : std::int32_t { printer_default = 0, borderless = 4 };

struct print_task_options {
    print_bordering bordering = print_bordering::printer_default;
};

struct print_task {
    print_task_options options;
};

// The sheet of a job in device-independent pixels (1/96 inch): the paper and the part of it the
// printer can print on.
struct print_page_description {
    double page_width = 0.0;
    double page_height = 0.0;
    double imageable_left = 0.0;
    double imageable_top = 0.0;
    double imageable_width = 0.0;
    double imageable_height = 0.0;
};

}  // namespace Skorvan
