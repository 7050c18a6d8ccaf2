/*
 * Reads an audio file through FFmpeg and hands out its samples from a small buffer of converted
 * frames. `open` builds a complete new state and installs it as its last step, so a failed call
 * leaves the decoder closed with a reason in error_. `read_frames` copies out of `pending` and
 * calls `refill` when that runs dry. `refill` asks the codec for a frame, lets `feed_decoder`
 * supply packets when there is none, and sends each frame it gets through `prepare_resampler` and
 * `convert`. After the last packet the codec is drained first, then the resampler.
 */
#include "audio/audio_file_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

namespace Skorvan {

namespace {

// FFmpeg writes its own warnings to stderr for every damaged packet; we report failures ourselves.
void quieten_ffmpeg_once()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string ffmpeg_error_text(int code)
{
    // av_strerror writes a generic message for a code it does not know, so its return value can be
    // ignored.
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return std::string(text.data());
}

// FFmpeg's free functions take the address of a pointer and null it; in these deleters that only
// clears the by-value parameter.
struct format_closer {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct codec_closer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct packet_freer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct frame_freer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct resampler_freer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// Seconds of the stream, preferring the stream's own duration over the container's estimate.
double stream_duration(const AVFormatContext& format, const AVStream& stream)
{
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.time_base.den != 0) {
        // The duration counts ticks of time_base: 1323000 ticks of 1/44100 give 30 s. Converting
        // to double first keeps the fraction and avoids integer overflow.
        return static_cast<double>(stream.duration) * stream.time_base.num / stream.time_base.den;
    }
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0) {
        return static_cast<double>(format.duration) / AV_TIME_BASE;
    }
    return 0.0;
}

}  // namespace

// Everything that belongs to one open file. Members are destroyed in reverse order, so the
// resampler and codec go before the format context.
struct audio_file_decoder::state {
    std::unique_ptr<AVFormatContext, format_closer> format;
    std::unique_ptr<AVCodecContext, codec_closer> codec;
    std::unique_ptr<AVPacket, packet_freer> packet{av_packet_alloc()};
    std::unique_ptr<AVFrame, frame_freer> frame{av_frame_alloc()};
    std::unique_ptr<SwrContext, resampler_freer> resampler;
    int stream_index = -1;
    AVChannelLayout output_layout{};
    std::int32_t output_rate = 0;
    double duration = 0.0;

    // The input format the resampler was set up for; a change mid-stream sets it up again.
    AVChannelLayout resampler_input_layout{};
    int resampler_input_rate = 0;
    int resampler_input_format = -1;

    // Converted frames not yet handed out, and where the next one starts.
    std::vector<std::int16_t> pending;
    // Counts samples, not frames: after 100 stereo frames were handed out it is 200.
    std::size_t pending_pos = 0;

    // These three flags are only ever set, in this order at the end of a file; opening again
    // starts with a fresh state.
    bool input_ended = false;
    bool decoder_drained = false;
    bool resampler_flushed = false;

    state() = default;
    state(const state&) = delete;
    state& operator=(const state&) = delete;
    ~state()
    {
        // A layout with a custom channel map owns heap memory, which the smart pointers above do
        // not cover.
        av_channel_layout_uninit(&output_layout);
        av_channel_layout_uninit(&resampler_input_layout);
    }

    int channel_count() const { return output_layout.nb_channels; }

    // Makes `resampler` fit the frame's rate, sample format and layout, keeping the present one
    // when nothing changed. On false the frame cannot be converted and `refill` passes over it.
    bool prepare_resampler(const AVFrame& input)
    {
        const bool same_input = resampler && resampler_input_rate == input.sample_rate &&
                                resampler_input_format == input.format &&
                                av_channel_layout_compare(&resampler_input_layout, &input.ch_layout) == 0;
        if (same_input) {
            return true;
        }
        AVChannelLayout input_layout{};
        // An unspecified order gives a channel count without speaker positions, so the default
        // layout for that count is used: 2 channels become stereo.
        if (input.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&input_layout, input.ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&input_layout, &input.ch_layout) < 0) {
            return false;
        }
        SwrContext* raw = nullptr;
        const int status = swr_alloc_set_opts2(&raw, &output_layout, AV_SAMPLE_FMT_S16, output_rate, &input_layout,
                                               static_cast<AVSampleFormat>(input.format), input.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&input_layout);
        // Ownership is taken before the checks, so a context that fails in swr_init is still
        // freed.
        std::unique_ptr<SwrContext, resampler_freer> created(raw);
        if (status < 0 || swr_init(created.get()) < 0) {
            return false;
        }
        resampler = std::move(created);
        av_channel_layout_uninit(&resampler_input_layout);
        // Keeps the frame's own layout, not the default put in its place. An unspecified layout
        // does not compare equal to a specified one, so storing the default would rebuild the
        // resampler for every such frame.
        av_channel_layout_copy(&resampler_input_layout, &input.ch_layout);
        resampler_input_rate = input.sample_rate;
        resampler_input_format = input.format;
        return true;
    }

    // Converts `input` (or flushes the resampler when null) into `pending`.
    void convert(const AVFrame* input)
    {
        const int input_samples = input ? input->nb_samples : 0;
        // An upper bound per channel that includes samples the resampler still holds, so the
        // buffer is sized for it and cut to the real count afterwards.
        const int capacity = swr_get_out_samples(resampler.get(), input_samples);
        if (capacity <= 0) {
            return;
        }
        pending.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channel_count()));
        auto* out = reinterpret_cast<std::uint8_t*>(pending.data());
        // Packed 16-bit output needs a single plane pointer, while extended_data also covers
        // planar input with one pointer per channel.
        const int converted =
            swr_convert(resampler.get(), &out, capacity, input ? const_cast<const std::uint8_t**>(input->extended_data) : nullptr,
                        input_samples);
        // 941 converted stereo frames leave 1882 samples; an error or no output leaves the buffer
        // empty, which `refill` takes as a reason to go on.
        pending.resize(converted > 0 ? static_cast<std::size_t>(converted) * static_cast<std::size_t>(channel_count()) : 0);
        pending_pos = 0;
    }

    // Feeds the decoder the next packet of our stream, or the end of the stream.
    void feed_decoder()
    {
        while (!input_ended) {
            const int read = av_read_frame(format.get(), packet.get());
            // Any read failure, not just the end of the file, ends the input. The null packet puts
            // the codec into draining, so it gives up the frames it still delays.
            if (read < 0) {
                input_ended = true;
                avcodec_send_packet(codec.get(), nullptr);
                return;
            }
            // Noted now because av_packet_unref resets the packet's fields, including the stream
            // index.
            const bool ours = packet->stream_index == stream_index;
            if (ours) {
                // A damaged packet is dropped; the decoder carries on with the next one.
                avcodec_send_packet(codec.get(), packet.get());
            }
            av_packet_unref(packet.get());
            if (ours) {
                return;
            }
        }
    }

    // Refills `pending`; false at the end of the stream.
    bool refill()
    {
        // Receiving comes before feeding, so all frames of one packet are taken before the next
        // packet is sent.
        while (true) {
            const int received = avcodec_receive_frame(codec.get(), frame.get());
            if (received == 0) {
                const bool ready = prepare_resampler(*frame);
                if (ready) {
                    convert(frame.get());
                }
                av_frame_unref(frame.get());
                // The resampler may keep a short frame's samples to itself at first; an empty
                // result is not the end.
                if (ready && !pending.empty()) {
                    return true;
                }
                continue;
            }
            // Wanting more input, or a damaged frame: move on through the file.
            if (received != AVERROR_EOF && !input_ended) {
                feed_decoder();
                continue;
            }
            // A codec error after the input ended also lands here: there is nothing left to feed,
            // and looping on could spin.
            decoder_drained = true;
            if (resampler && !resampler_flushed) {
                // Set before converting, so the tail held back by the resampler is fetched once.
                resampler_flushed = true;
                convert(nullptr);
                return !pending.empty();
            }
            return false;
        }
    }
};

// Defined here because destroying state_ needs the complete `state` type.
audio_file_decoder::audio_file_decoder() = default;
audio_file_decoder::~audio_file_decoder() = default;

std::int32_t audio_file_decoder::open(const std::filesystem::path& file, std::int32_t output_frames_per_second)
{
    quieten_ffmpeg_once();
    // The previous file is closed first, whatever becomes of the new one.
    state_.reset();
    error_.clear();
    if (output_frames_per_second <= 0) {
        error_ = "invalid output frame rate";
        return -1;
    }
    auto fresh = std::make_unique<state>();
    if (!fresh->packet || !fresh->frame) {
        error_ = "out of memory";
        return -1;
    }
    // Always a local file: without the prefix a name such as "http://..." or "concat:..." would
    // pick another protocol, and the whitelist keeps playlists inside the file from reaching out.
    std::error_code ignored;
    // This overload reports failure as an empty path instead of throwing; the path is then used as
    // given.
    const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
    const std::string url = "file:" + (absolute.empty() ? file : absolute).string();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw_format = nullptr;
    const int opened = avformat_open_input(&raw_format, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        error_ = "cannot open: " + ffmpeg_error_text(opened);
        return -1;
    }
    fresh->format.reset(raw_format);
    if (const int found = avformat_find_stream_info(raw_format, nullptr); found < 0) {
        error_ = "cannot read stream information: " + ffmpeg_error_text(found);
        return -1;
    }
    const AVCodec* codec = nullptr;
    fresh->stream_index = av_find_best_stream(raw_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (fresh->stream_index < 0 || codec == nullptr) {
        error_ = "no decodable audio stream";
        return -1;
    }
    // Lets the demuxer drop packets of other streams, such as cover art, early; `feed_decoder`
    // still checks the index.
    for (unsigned i = 0; i < raw_format->nb_streams; ++i) {
        if (static_cast<int>(i) != fresh->stream_index) {
            raw_format->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    const AVStream& stream = *raw_format->streams[fresh->stream_index];
    fresh->codec.reset(avcodec_alloc_context3(codec));
    if (!fresh->codec || avcodec_parameters_to_context(fresh->codec.get(), stream.codecpar) < 0 ||
        avcodec_open2(fresh->codec.get(), codec, nullptr) < 0) {
        error_ = "cannot open the audio decoder";
        return -1;
    }
    const int channel_count = fresh->codec->ch_layout.nb_channels;
    // `read_frames` divides by the channel count, so zero must not get past this point.
    if (channel_count <= 0 || fresh->codec->sample_rate <= 0) {
        error_ = "the audio stream has no channels or no frame rate";
        return -1;
    }
    // The output layout is fixed here for the whole file; frames that later arrive with another
    // layout are remixed to it.
    if (fresh->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&fresh->output_layout, channel_count);
    } else if (av_channel_layout_copy(&fresh->output_layout, &fresh->codec->ch_layout) < 0) {
        error_ = "out of memory";
        return -1;
    }
    fresh->output_rate = output_frames_per_second;
    fresh->duration = stream_duration(*raw_format, stream);
    state_ = std::move(fresh);
    return 0;
}

std::int32_t audio_file_decoder::frames_per_second() const { return state_ ? state_->output_rate : 0; }

std::int32_t audio_file_decoder::channels() const { return state_ ? state_->channel_count() : 0; }

double audio_file_decoder::duration() const { return state_ ? state_->duration : 0.0; }

const std::string& audio_file_decoder::error() const { return error_; }

std::size_t audio_file_decoder::read_frames(std::span<std::int16_t> interleaved)
{
    if (!state_) {
        return 0;
    }
    const auto channel_count = static_cast<std::size_t>(state_->channel_count());
    // Rounds down to whole frames: room for 4097 stereo samples takes 2048 frames and the last
    // sample stays untouched.
    const std::size_t wanted = interleaved.size() / channel_count;
    std::size_t written = 0;
    while (written < wanted) {
        if (state_->pending_pos >= state_->pending.size()) {
            // Once both are done, further calls return 0 without touching the codec.
            if (state_->decoder_drained && state_->resampler_flushed) {
                break;
            }
            if (!state_->refill()) {
                break;
            }
        }
        // `pending` holds whole frames and pending_pos moves by whole frames, so this divides
        // evenly.
        const std::size_t available = (state_->pending.size() - state_->pending_pos) / channel_count;
        const std::size_t take = std::min(available, wanted - written);
        std::memcpy(interleaved.data() + written * channel_count, state_->pending.data() + state_->pending_pos,
                    take * channel_count * sizeof(std::int16_t));
        state_->pending_pos += take * channel_count;
        written += take;
    }
    return written;
}

}  // namespace Skorvan
