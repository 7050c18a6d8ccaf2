/*
 * Mixes separately placed channels into one interleaved 16-bit PCM file. write_wavefile first
 * finds the common length and lets header check the sizes, so input that does not fit fails before
 * a file is created. The header bytes and then the samples go into a temporary_file, the samples
 * through a sample_writer that batches them. The samples must be flushed before commit, which
 * syncs, closes and renames only what has reached the file. Returning early leaves the partial
 * output to the temporary_file destructor, which deletes it.
 */
#include "audio/wavefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Skorvan {

namespace {

constexpr std::size_t write_buffer_bytes = 256 * 1024;
// The RIFF size counts the bytes after its own field: 4 for WAVE, 8 + 16 for the fmt chunk and 8
// for the head of the data chunk make 36. The extensible fmt body has 40 bytes, which gives 60.
constexpr std::uint32_t plain_header_extra = 36;       // RIFF size beyond the data, N <= 2
constexpr std::uint32_t extensible_header_extra = 60;  // N > 2
constexpr std::array<std::uint8_t, 16> pcm_sub_format = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void put_tag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFU));
}

// Low half first, whatever the host's byte order: 48000 is 0x0000BB80 and comes out as 80 BB 00
// 00.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFFU);
    put_u16(out, value >> 16);
}

// The folder is synced after the rename so the new name survives a power cut.
void sync_folder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A temporary file beside the target that is removed unless it was renamed into place.
class temporary_file {
public:
    explicit temporary_file(const std::filesystem::path& target)
    {
        // mkstemp replaces the six X in place, so the string must be writable and holds the real
        // name afterwards. Staying in the target's folder keeps both names on one file system, as
        // rename requires.
        std::string pattern = target.string() + ".XXXXXX";
        fd_ = ::mkstemp(pattern.data());
        if (fd_ >= 0) {
            path_ = pattern;
            ::fchmod(fd_, 0644);
        }
    }
    ~temporary_file()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    bool is_open() const { return fd_ >= 0; }

    bool write(const std::uint8_t* bytes, std::size_t size)
    {
        while (size > 0) {
            // write may take fewer bytes than asked, so the loop advances by what was taken and
            // goes on; an interrupted call is simply repeated.
            const ssize_t written = ::write(fd_, bytes, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    bool commit(const std::filesystem::path& target)
    {
        // The contents are synced before the rename, so the target name does not come to refer to
        // data that a power cut could still lose.
        if (::fsync(fd_) != 0) {
            return false;
        }
        const int closed = ::close(fd_);
        // Reset even when close failed, so the destructor does not close the same descriptor
        // number a second time.
        fd_ = -1;
        if (closed != 0 || ::rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        // The temporary name is gone after the rename; an empty path keeps the destructor from
        // unlinking it.
        path_.clear();
        sync_folder(target.parent_path());
        return true;
    }

private:
    int fd_ = -1;
    std::string path_;
};

// Little-endian 16-bit samples gathered into large writes.
class sample_writer {
public:
    explicit sample_writer(temporary_file& file) : file_(file) { buffer_.reserve(write_buffer_bytes); }

    bool put(std::int16_t sample)
    {
        put_u16(buffer_, static_cast<std::uint16_t>(sample));
        // The buffer goes out on reaching 262144 bytes, which is 131072 samples, so it stays
        // within its reservation. A shorter remainder leaves only through the caller's final
        // flush.
        return buffer_.size() < write_buffer_bytes || flush();
    }

    bool flush()
    {
        const bool ok = file_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }

private:
    temporary_file& file_;
    std::vector<std::uint8_t> buffer_;
};

std::int16_t sample_at(const wavefile_channel& channel, std::int64_t frame)
{
    // With a cue-in of 3, frames 0 to 2 give negative indexes and read as silence; with -2, frame
    // 0 reads sample 2, so the first two samples are dropped.
    const std::int64_t index = frame - channel.cue_in_frame;
    if (index < 0 || index >= static_cast<std::int64_t>(channel.waveform.size())) {
        return 0;
    }
    return channel.waveform[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<std::vector<std::uint8_t>> wavefile::header(int frames_per_second, std::size_t channels, std::uint64_t frames)
{
    const bool extensible = channels > 2;
    const std::uint64_t block_align = static_cast<std::uint64_t>(channels) * 2U;
    // This product can wrap for a huge frame count, so the check below divides instead and returns
    // before a wrapped value is used. Two channels allow (4294967295 - 36) / 4 = 1073741814
    // frames.
    const std::uint64_t data_bytes = frames * block_align;
    const std::uint64_t extra = extensible ? extensible_header_extra : plain_header_extra;
    constexpr std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();
    if (frames_per_second < 1 || block_align > 0xFFFFU || (block_align != 0 && frames > (u32_max - extra) / block_align) ||
        static_cast<std::uint64_t>(frames_per_second) * block_align > u32_max) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    put_tag(out, "RIFF");
    put_u32(out, static_cast<std::uint32_t>(extra + data_bytes));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, extensible ? 40U : 16U);
    put_u16(out, extensible ? 0xFFFEU : 1U);
    put_u16(out, static_cast<std::uint32_t>(channels));
    put_u32(out, static_cast<std::uint32_t>(frames_per_second));
    put_u32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames_per_second) * block_align));
    put_u16(out, static_cast<std::uint32_t>(block_align));
    put_u16(out, 16U);
    if (extensible) {
        put_u16(out, 22U);
        put_u16(out, 16U);
        // Three channels give 0b111. Shifting a 32-bit value by 32 or more is undefined, so from
        // 32 channels on the full mask is written directly.
        put_u32(out, channels >= 32 ? 0xFFFFFFFFU : (1U << channels) - 1U);
        out.insert(out.end(), pcm_sub_format.begin(), pcm_sub_format.end());
    }
    put_tag(out, "data");
    put_u32(out, static_cast<std::uint32_t>(data_bytes));
    return out;
}

int wavefile::write_wavefile(const std::filesystem::path& file, int frames_per_second, const std::vector<wavefile_channel>& channels)
{
    std::int64_t frames = 0;
    for (const wavefile_channel& channel : channels) {
        if (!channel.is_placeable()) {
            return -1;
        }
        // A channel can end before frame 0: a cue-in of -5 with 3 samples counts -2. Starting the
        // maximum at 0 keeps the later unsigned cast valid.
        frames = std::max(frames, channel.waveform_sample_count());
    }
    const auto head = header(frames_per_second, channels.size(), static_cast<std::uint64_t>(frames));
    if (!head) {
        return -1;
    }
    try {
        temporary_file out(file);
        if (!out.is_open() || !out.write(head->data(), head->size())) {
            return -1;
        }
        sample_writer samples(out);
        for (std::int64_t frame = 0; frame < frames; ++frame) {
            for (const wavefile_channel& channel : channels) {
                if (!samples.put(sample_at(channel, frame))) {
                    return -1;
                }
            }
        }
        if (!samples.flush() || !out.commit(file)) {
            return -1;
        }
    } catch (const std::exception&) {
        return -1;  // the buffer could not be had; the temporary file is gone again
    }
    return 0;
}

}  // namespace Skorvan
