#pragma once

// Reads back a PDF the tests printed, with poppler's pdfinfo and pdftotext.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace Skorvan::testing {

inline std::string command_output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, read);
        }
        ::pclose(pipe);
    }
    return output;
}

inline std::optional<int> pdf_page_count(const std::filesystem::path& pdf)
{
    std::istringstream info(command_output("pdfinfo '" + pdf.string() + "' 2>/dev/null"));
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("Pages:", 0) == 0) {
            return std::stoi(line.substr(6));
        }
    }
    return std::nullopt;
}

// The text of one 1-based page, in reading order.
inline std::string pdf_page_text(const std::filesystem::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    return command_output("pdftotext -layout -f " + number + " -l " + number + " '" + pdf.string() + "' - 2>/dev/null");
}

}  // namespace Skorvan::testing
