// A printed wiring report keeps its look: every word of its two pages stands where it stood when
// the reference was taken (tests/printing_qt/report_pdf_reference_words.h), within one pixel.
//
// After a deliberate change of the page's look, take the reference again:
//     SKORVAN_REFERENCE_OUT=/tmp/words.txt printing_qt_report_pdf_look_test
// and paste the file's lines into the header (the pages are left beside it, in /tmp/words.txt.pdf).

#include "platform/qt/pdf_print_manager.h"
#include "platform/qt/qt_print_canvas.h"
#include "platform_qt/qt_test_application.h"
#include "printing/print_helper.h"
#include "printing/qt/qt_print_report_view_factory.h"
#include "printing/report_test_host.h"
#include "printing/sample_wiring_rows.h"
#include "printing_qt/pdf_tools.h"
#include "printing_qt/report_pdf_reference_words.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <QPageSize>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace Skorvan {
namespace {

using DataModels::wiring_connection;

// One pixel at 96 dpi, in the PDF's points.
constexpr double one_pixel_points = 72.0 / 96.0;

struct placed_word {
    int page = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    std::string text;
};

std::string line_of(const placed_word& word)
{
    std::ostringstream line;
    line.precision(3);
    line << std::fixed << word.page << ' ' << word.left << ' ' << word.top << ' ' << word.right << ' ' << word.bottom
         << ' ' << word.text;
    return line.str();
}

std::vector<placed_word> reference_words()
{
    std::vector<placed_word> words;
    std::istringstream lines{std::string(testing::report_pdf_reference_words)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        placed_word word;
        if (fields >> word.page >> word.left >> word.top >> word.right >> word.bottom) {
            fields.get();
            std::getline(fields, word.text);
            words.push_back(word);
        }
    }
    return words;
}

// The words of each page with their boxes, as pdftotext reads them.
std::vector<placed_word> printed_words(const std::filesystem::path& pdf, int pages)
{
    static const std::regex word_box(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<placed_word> words;
    for (int page = 1; page <= pages; ++page) {
        const std::string number = std::to_string(page);
        const std::string html = testing::command_output("pdftotext -bbox -f " + number + " -l " + number + " '" +
                                                         pdf.string() + "' - 2>/dev/null");
        for (auto found = std::sregex_iterator(html.begin(), html.end(), word_box); found != std::sregex_iterator();
             ++found) {
            const std::smatch& m = *found;
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
        }
    }
    return words;
}

bool same_place(const placed_word& a, const placed_word& b)
{
    const auto near = [](double x, double y) { return std::abs(x - y) <= one_pixel_points; };
    return a.page == b.page && a.text == b.text && near(a.left, b.left) && near(a.top, b.top) &&
           near(a.right, b.right) && near(a.bottom, b.bottom);
}

struct with_application {
    with_application() { testing::qt_test_application(); }
};

class report_pdf_look_test : public ::testing::Test, private with_application {
protected:
    testing::temporary_folder folder;
    std::filesystem::path pdf = folder / "wiring.pdf";
    debug_log log;
    qt_print_canvas canvas;
    qt_print_report_view_factory views;
    testing::report_test_host<wiring_connection> host{log, views, testing::sample_wiring_rows(70), "Summer gala | Lakeside | 2024-07-01"};
    pdf_print_manager printing{pdf, QPageSize(QPageSize::A4)};
    print_helper helper{log, canvas, host, printing};
};

TEST_F(report_pdf_look_test, every_word_of_a_printed_report_stands_where_it_stood)
{
    helper.register_for_printing();
    helper.show_print_ui("Skorvan Wiring report", PRINT_ID_WIRING_REPORT, [] {});
    ASSERT_FALSE(printing.last_failure().has_value()) << *printing.last_failure();
    ASSERT_EQ(testing::pdf_page_count(pdf), 2);

    const std::vector<placed_word> printed = printed_words(pdf, 2);
    if (const char* out = std::getenv("SKORVAN_REFERENCE_OUT")) {
        std::ofstream file(out);
        for (const placed_word& word : printed) {
            file << line_of(word) << '\n';
        }
        // The pages themselves, for comparing their pixels (pdftoppm) by eye or with a tool.
        std::filesystem::copy_file(pdf, std::string(out) + ".pdf", std::filesystem::copy_options::overwrite_existing);
    }
    const std::vector<placed_word> expected = reference_words();
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_TRUE(same_place(printed[i], expected[i]))
            << "printed: " << line_of(printed[i]) << "\nexpected: " << line_of(expected[i]);
    }
}

}  // namespace
}  // namespace Skorvan
