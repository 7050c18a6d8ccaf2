#pragma once

// Pictures read with QImageReader for the site plan. Paths come from script files, so only
// regular files are opened (a FIFO would block its reader for good) and decoding stays under an
// allocation limit, so a crafted header cannot claim gigabytes.

#include "platform/picture_reader.h"
#include "platform/ui_dispatcher.h"

#include <QImage>

#include <filesystem>
#include <optional>

namespace Skorvan {

inline constexpr int picture_allocation_limit_mb = 512;

// The decoded picture, or a null image when the file is not a regular file or not a picture.
QImage read_picture_file(const std::filesystem::path& file);
// The pixel size from the file's header, without decoding.
std::optional<picture_properties> read_picture_file_properties(const std::filesystem::path& file);

// Reads on the shared thread pool and answers on the UI dispatcher.
class qt_picture_reader final : public picture_reader {
public:
    explicit qt_picture_reader(ui_dispatcher& ui) : ui_(ui) {}

    void read_properties(std::filesystem::path file, completion done) override;

private:
    ui_dispatcher& ui_;
};

}  // namespace Skorvan
