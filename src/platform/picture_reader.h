#pragma once

// Reads the pixel size of a picture file (jpg, gif, png, bmp) for the site plan's pictures. The
// work may run in the background; the answer always comes back on the UI thread, and "none" when
// the file is not a regular file or not a picture that can be read. The Qt implementation reads
// with QImageReader under an allocation limit; tests answer from a table.

#include <filesystem>
#include <functional>
#include <optional>

namespace Skorvan {

struct picture_properties {
    int pixel_width = 0;
    int pixel_height = 0;
};

class picture_reader {
public:
    using completion = std::function<void(std::optional<picture_properties>)>;

    virtual ~picture_reader() = default;

    virtual void read_properties(std::filesystem::path file, completion done) = 0;
};

}  // namespace Skorvan
