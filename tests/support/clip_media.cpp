// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/clip_media.h"

#include "game/action_flags.h"
#include "game/game_version.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <memory>

namespace Torv::Test {

namespace {

// Decodes a media file from end to end with FFmpeg and sums it up in one ClipFacts, writes the
// text of synthetic recordings, and compares two images. In readClip, each packet goes to the
// decoder whose stream index it carries. Decoded pictures are counted and one is converted to
// RGBA, while decoded sound runs through a resampler into a list of RMS values. Both decoders
// share one packet and one frame, so a decoder's frames are taken out before the next packet is
// read. The decoders must also be drained at the end, before the facts are complete.
struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&context); }
    bool open(AVFormatContext* format, int index) {
        const AVCodecParameters* parameters = format->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        // With no decoder for the codec the context stays null, which makes the return below false
        // before anything uses it.
        context = codec ? avcodec_alloc_context3(codec) : nullptr;
        stream = index;
        return context && avcodec_parameters_to_context(context, parameters) >= 0 &&
               avcodec_open2(context, codec, nullptr) >= 0;
    }
};

// The sound gathered as mono at 48 kHz, measured over each 800 samples.
class Loudness {
public:
    explicit Loudness(std::vector<float>& loud) : loud_(loud) {}
    ~Loudness() { swr_free(&resampler_); }

    void add(AVFrame* frame) {
        // The resampler is built from the first frame, which tells the real layout, format and
        // rate; later frames are converted with the same settings.
        if (!resampler_) {
            AVChannelLayout mono;
            av_channel_layout_default(&mono, 1);
            swr_alloc_set_opts2(&resampler_, &mono, AV_SAMPLE_FMT_FLT, 48000, &frame->ch_layout,
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
            swr_init(resampler_);
        }
        // Room for the growth in samples when the rate goes up: 1024 samples at 44100 Hz become
        // about 1115 at 48 kHz, and the buffer holds 2112.
        std::vector<float> out(static_cast<std::size_t>(frame->nb_samples) * 2 + 64);
        auto* outData = reinterpret_cast<std::uint8_t*>(out.data());
        const int made = swr_convert(resampler_, &outData, static_cast<int>(out.size()),
                                     const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        // A failed conversion gives a negative count, so the loop then adds nothing.
        for (int i = 0; i < made; ++i) {
            sum_ += out[static_cast<std::size_t>(i)] * out[static_cast<std::size_t>(i)];
            // The sum and count live on between frames, since frames and windows don't line up:
            // 1024 new samples from an empty window close one value and leave 224 towards the
            // next. A last window that isn't full gives no value.
            if (++count_ == kWindow) {
                loud_.push_back(static_cast<float>(std::sqrt(sum_ / kWindow)));
                sum_ = 0;
                count_ = 0;
            }
        }
    }

private:
    static constexpr int kWindow = 800;
    std::vector<float>& loud_;
    SwrContext* resampler_ = nullptr;
    double sum_ = 0;
    int count_ = 0;
};

} // namespace

ClipFacts readClip(const std::string& path, int keep) {
    ClipFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        facts.problem = "cannot open " + path;
        return facts;
    }
    // Closes the file on every return below. It is declared before the decoders, so they are
    // destroyed first.
    const std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closer(&format, avformat_close_input);
    if (avformat_find_stream_info(format, nullptr) < 0) {
        facts.problem = "cannot read the streams of " + path;
        return facts;
    }
    // The container counts in units of AV_TIME_BASE, a millionth of a second: 2500000 gives 2.5.
    // An unknown length is negative and becomes 0.
    facts.duration = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    Decoder video, audio;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++facts.videoStreams;
            facts.videoCodec = avcodec_get_name(parameters->codec_id);
            facts.width = static_cast<unsigned>(parameters->width);
            facts.height = static_cast<unsigned>(parameters->height);
            if (!video.open(format, static_cast<int>(i))) {
                facts.problem = "cannot decode the video";
                return facts;
            }
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++facts.audioStreams;
            facts.audioCodec = avcodec_get_name(parameters->codec_id);
            if (!audio.open(format, static_cast<int>(i))) {
                facts.problem = "cannot decode the sound";
                return facts;
            }
        }
    }
    Loudness loudness(facts.loud);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Sends one packet, then takes frames until the decoder has no more to give, as one packet may
    // yield none or several. A null packet tells the decoder that the input has ended. A packet
    // the decoder refuses is skipped.
    const auto take = [&](Decoder& decoder, const AVPacket* sent) {
        if (avcodec_send_packet(decoder.context, sent) < 0) {
            return;
        }
        while (avcodec_receive_frame(decoder.context, frame) >= 0) {
            if (&decoder == &audio) {
                loudness.add(frame);
                continue;
            }
            // Compares the number before counting it, so `keep` runs from 0, and the counting goes
            // on after the kept picture. If `keep` is beyond the last picture, the image stays
            // empty.
            if (facts.pictures++ != keep) {
                continue;
            }
            // The image gets its size first because the scaler writes straight into its pixels.
            // Both sizes are equal, so the call only converts the pixel format, at 4 bytes a
            // pixel.
            facts.picture.create(static_cast<unsigned>(frame->width), static_cast<unsigned>(frame->height));
            SwsContext* scaler =
                sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                               frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
            std::uint8_t* rows[1] = {const_cast<std::uint8_t*>(facts.picture.getPixelsPtr())};
            const int strides[1] = {frame->width * 4};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, rows, strides);
            sws_freeContext(scaler);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // A stream that wasn't found keeps index -1, which no packet carries, so a decoder without
        // a context is not reached here.
        if (packet->stream_index == video.stream) {
            take(video, packet);
        } else if (packet->stream_index == audio.stream) {
            take(audio, packet);
        }
        av_packet_unref(packet);
    }
    // Decoders may hold pictures back to put them in order; without this drain the last ones would
    // be missing from the count.
    if (video.context) {
        take(video, nullptr);
    }
    if (audio.context) {
        take(audio, nullptr);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    return facts;
}

std::string madeUpRun(int frames, int wrongCheck) {
    std::string text = "ostravel-recording 2\nversion " + versionText() + "\ngame 1 random 1 demon-id 1 effect-id 1\n";
    const ActionFlags ways[] = {Action::MoveRight, Action::MoveLeft, Action::MoveDown, Action::MoveUp};
    for (int frame = 1; frame <= frames; ++frame) {
        // Each way lasts ten frames: 1 to 9 right, 10 to 19 left, 20 to 29 down, 30 to 39 up, then
        // right and left again. Frame 60 gives index 2, down, and so do all frames after it.
        const ActionFlags flags = frame <= 60 ? ways[(frame / 10) % 4] : Action::MoveDown;
        char line[64];
        // Multiplying before dividing keeps the rounding from adding up: frame 1 is at 16666,
        // frame 3 at 50000 and frame 60 at 1000000.
        std::snprintf(line, sizeof line, "%x %lld\n", static_cast<unsigned>(flags), frame * 1000000LL / 60);
        text += line;
        // Frames start at 1, so the default of 0 matches none.
        if (frame == wrongCheck) {
            text += "check 0123456789abcdef\n";
        }
    }
    return text;
}

double psnr(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize() || a.getSize().x == 0) {
        return 0;
    }
    const std::uint8_t* p = a.getPixelsPtr();
    const std::uint8_t* q = b.getPixelsPtr();
    const std::size_t count = static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4;
    double squares = 0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Skipped bytes aren't counted in `channels` either, so the mean is over red, green and
        // blue alone.
        if (i % 4 == 3) {
            continue; // alpha
        }
        const double d = static_cast<double>(p[i]) - q[i];
        squares += d * d;
        ++channels;
    }
    // Equal images would divide by zero below.
    if (squares == 0) {
        return 99;
    }
    // If every channel is off by 5, the mean square is 25 and the result is 10 * log10(65025 /
    // 25), about 34.2 dB.
    return 10 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(channels)));
}

} // namespace Torv::Test
