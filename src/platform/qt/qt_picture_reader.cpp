/*
 * Reads pictures, or just their sizes, with QImageReader. Both functions first turn away what is
 * not a regular file, and report failure as a null image or nullopt. The class reads sizes on the
 * shared thread pool and posts the answer through ui_.
 */
#include "platform/qt/qt_picture_reader.h"

#include "platform/thread_pool.h"

#include <QImageReader>
#include <QString>

#include <system_error>

namespace Skorvan {

namespace {

bool regular_file(const std::filesystem::path& file)
{
    // The overload with an error code does not throw; a missing or unreachable file gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

QString qt_path(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

}  // namespace

QImage read_picture_file(const std::filesystem::path& file)
{
    if (!regular_file(file)) {
        return {};
    }
    QImageReader reader(qt_path(file));
    reader.setAllocationLimit(picture_allocation_limit_mb);
    reader.setAutoTransform(true);
    return reader.read();
}

std::optional<picture_properties> read_picture_file_properties(const std::filesystem::path& file)
{
    if (!regular_file(file)) {
        return std::nullopt;
    }
    QImageReader reader(qt_path(file));
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Qt returns an invalid size when the file cannot be read or its format does not tell.
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0) {
        return std::nullopt;
    }
    return picture_properties{size.width(), size.height()};
}

void qt_picture_reader::read_properties(std::filesystem::path file, completion done)
{
    thread_pool::shared().execute([this, file = std::move(file), done = std::move(done)]() mutable {
        auto properties = read_picture_file_properties(file);
        // Posted so that done runs through the dispatcher and not on the pool's thread.
        ui_.post(ui_dispatcher::priority::normal,
                 [done = std::move(done), properties] { done(properties); });
    });
}

}  // namespace Skorvan
