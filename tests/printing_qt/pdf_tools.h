#pragma once

// Reads back a PDF the tests printed, with poppler's pdfinfo, pdftotext and pdftoppm.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// A page rendered to RGB pixels.
struct pdf_pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3U;
        return (std::uint32_t{rgb[i]} << 16U) | (std::uint32_t{rgb[i + 1]} << 8U) | rgb[i + 2];
    }
};

// One 1-based page rendered at `dpi` by pdftoppm into `work` (a folder of the test's own); empty
// when it could not be rendered.
inline pdf_pixels pdf_page_pixels(const std::filesystem::path& pdf, int page, int dpi, const std::filesystem::path& work)
{
    const std::string number = std::to_string(page);
    const std::filesystem::path out = work / "page.ppm";
    command_output("pdftoppm -singlefile -r " + std::to_string(dpi) + " -f " + number + " -l " + number + " '" +
                   pdf.string() + "' '" + (work / "page").string() + "' 2>/dev/null");
    pdf_pixels pixels;
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int max_value = 0;
    in >> magic >> pixels.width >> pixels.height >> max_value;
    in.get();
    if (!in || magic != "P6" || max_value != 255 || pixels.width <= 0 || pixels.height <= 0) {
        return {};
    }
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 3U);
    in.read(reinterpret_cast<char*>(pixels.rgb.data()), static_cast<std::streamsize>(pixels.rgb.size()));
    return in ? pixels : pdf_pixels{};
}

}  // namespace Skorvan::testing
