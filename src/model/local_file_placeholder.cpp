/*
 * Makes sure a named file exists in the local folder.
 */
#include "model/local_file_placeholder.h"

#include "model/data_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Skorvan::DataModels {

bool create_local_file_if_missing(std::string_view file_name)
{
    try {
        const auto folder = data_file::local_folder();
        std::error_code error;
        // The error is not examined: without a folder, the open below fails and reports it.
        std::filesystem::create_directories(folder, error);
        // Only the last path component counts, so `a/b.dat` becomes `b.dat` directly in the
        // folder.
        const auto path = folder / std::filesystem::path(file_name).filename();
        // O_EXCL: an existing file, however it got there, is never touched.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        return errno == EEXIST;
    } catch (...) {
        return false;
    }
}

}  // namespace Skorvan::DataModels
