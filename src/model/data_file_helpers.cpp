/*
 * Writes enciphered records to disk and turns failures, thrown or returned, into a plain result. A
 * finished JSON tree is enciphered whole in memory and handed to the atomic replacement. A record
 * given member by member runs from the JSON writer through a text sink into the envelope, and
 * takes effect only when that envelope is committed.
 */
#include "model/data_file_helpers.h"

#include "model/atomic_file.h"
#include "model/data_file.h"
#include "model/envelope_file_writer.h"
#include "model/kept_buffer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace Skorvan::DataModels {

namespace {

std::filesystem::path local_path(std::string_view file_name)
{
    // Only the last component of the name is kept, so "shows/a.skm" becomes "a.skm" in the local
    // folder.
    return data_file::local_folder() / std::filesystem::path(file_name).filename();
}

}  // namespace

bool create_local_file_if_missing(std::string_view file_name)
{
    try {
        std::error_code error;
        // The error goes unread because without the folder the open below fails with something
        // other than EEXIST, which gives false.
        std::filesystem::create_directories(data_file::local_folder(), error);
        const auto path = local_path(file_name);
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

std::int32_t write_record_file(const std::filesystem::path& file, std::string_view key, const json& record) noexcept
{
    try {
        return atomic_file::replace(file, data_file::encode_envelope(record, key)) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

namespace {

struct save_buffers {
    std::string text;
    std::string envelope_piece;
    bool in_use = false;
};

thread_local save_buffers kept_save_buffers;

}  // namespace

std::int32_t write_record_members_file(const std::filesystem::path& file, std::string_view key,
                                       const std::function<void(json_writer&)>& write) noexcept
{
    // A save started from inside another one (none does) gets buffers of its own.
    save_buffers own;
    save_buffers& buffers = kept_save_buffers.in_use ? own : kept_save_buffers;
    // Runs on both the normal and the failing way out. It stands outside the try, so the envelope
    // and the sink that use these buffers are gone before they are emptied.
    struct release {
        save_buffers& buffers;
        ~release()
        {
            buffers.in_use = false;
            empty_keeping_room(buffers.text);
            empty_keeping_room(buffers.envelope_piece);
        }
    } released{buffers};
    buffers.in_use = true;
    try {
        data_file::envelope_file_writer envelope(file, key, buffers.envelope_piece);
        {
            json_text_sink sink(buffers.text, data_file::envelope_file_writer::piece_bytes,
                                [&envelope](std::span<char> piece) { envelope.write(piece); });
            json_writer out(sink);
            write(out);
            out.end();
            // The sink is finished before the commit, and a throw anywhere above skips the commit
            // and gives -1.
            sink.finish();
        }
        return envelope.commit() ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

std::int32_t write_local_record_file(std::string_view file_name, std::string_view key, const json& record) noexcept
{
    try {
        std::error_code error;
        std::filesystem::create_directories(data_file::local_folder(), error);
        // The error is tested rather than the return value, which is also false when the folder
        // already exists.
        if (error) {
            return -1;
        }
        return write_record_file(local_path(file_name), key, record);
    } catch (...) {
        return -1;
    }
}

}  // namespace Skorvan::DataModels
