// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/clip_encoder.h"

#include "clip/clip_error.h"
#include "platform/quoted_text.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace Torv {

namespace {

// The buffer between the muxer and the file.
constexpr int kIoBufferSize = 64 * 1024;

std::string libraryError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The libraries' own words go to standard error as ours do: only their errors, each on
// a line of its own, quoted. Their progress notes would bury the progress line.
void sayLibraryLine(void* object, int level, const char* format, va_list arguments) {
    // FFmpeg's levels grow as messages matter less, so this lets errors and the graver fatal and
    // panic lines through.
    if (level > AV_LOG_ERROR) {
        return;
    }
    (void)object;
    // A longer message is cut at 511 characters; vsnprintf still ends it with a zero.
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    // FFmpeg ends its messages with a newline, which would otherwise land inside the quotes.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (!line.empty()) {
        std::cerr << "ostravel: FFmpeg: " << quotedText(line) << '\n';
    }
}

// Called by the AVIO buffer when it has bytes to pass on. It reports the whole size or an error,
// never a part; the reason for the error is read later from file.problem().
int writeToFile(void* opaque, std::uint8_t* data, int size) {
    auto* file = static_cast<ClipFile*>(opaque);
    return file->write(data, static_cast<std::size_t>(size)) ? size : AVERROR(EIO);
}

std::int64_t seekInFile(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<ClipFile*>(opaque);
    // AVSEEK_SIZE asks for the file's size and moves nothing.
    if (whence == AVSEEK_SIZE) {
        return file->size();
    }
    // AVSEEK_FORCE is a hint mixed into `whence`; without it a plain SEEK_SET, SEEK_CUR or
    // SEEK_END is left.
    const std::int64_t at = file->seek(offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(EIO) : at;
}

} // namespace

std::optional<ClipKind> clipKindOf(const std::string& path) {
    // Searching for a slash as well keeps a dot in a directory name from counting: "run.mp4/clip"
    // stops at the slash and has no kind, while "out/run.MP4" gives Mp4.
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') {
        return std::nullopt;
    }
    std::string ending = path.substr(dot + 1);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == "mp4") {
        return ClipKind::Mp4;
    }
    if (ending == "webm") {
        return ClipKind::WebM;
    }
    return std::nullopt;
}

// Owns every library object of one clip. The pointers stay null until their object is made, so the
// destructor can clean up wherever the encoder's constructor threw.
struct ClipEncoder::Streams {
    // Held by reference, and by the AVIO callbacks as a pointer: the file must outlive the
    // encoder.
    ClipFile& file;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    // What the current scaler was built for; addPicture() rebuilds it when any of the three
    // changes.
    unsigned scalerWidth = 0, scalerHeight = 0;
    Layout scalerLayout = Layout::RgbaFromTop;
    // Also the timestamp of the next picture, as the video's time base is one picture.
    std::int64_t picturesAdded = 0;
    // Counts samples per channel at the encoder's rate, and is the timestamp of the next sound
    // frame.
    std::int64_t samplesSent = 0;
    bool headerWritten = false;

    explicit Streams(ClipFile& clipFile) : file(clipFile) {}

    ~Streams() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        swr_free(&resampler);
        if (fifo) {
            av_audio_fifo_free(fifo);
        }
        if (io) {
            // Freed through the context, since libavformat may have replaced the buffer it was
            // given at the start.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        // Frees the two AVStreams as well, so they have no line of their own here.
        avformat_free_context(format);
    }

    // Stops with the file's own problem when a write failed, else the library's.
    [[noreturn]] void fail(const std::string& doing, int code) {
        if (!file.problem().empty()) {
            throw ClipFailure("cannot write " + quotedText(file.path(), kPathQuoteLength) + ": " + file.problem());
        }
        throw ClipFailure("cannot " + doing + ": " + libraryError(code));
    }

    // Asks the file even after a call that succeeded: the muxer writes through a buffer, so a
    // failed write may not show in the code of the call that caused it.
    void check(int code, const std::string& doing) {
        if (code < 0) {
            fail(doing, code);
        }
        if (!file.problem().empty()) {
            fail(doing, AVERROR(EIO));
        }
    }

    // Only allocates; start() opens the encoder once its settings are filled in. `context` refers
    // to the member itself, so the destructor frees it even if this throws.
    AVStream* openEncoder(AVCodecContext*& context, const char* name, const std::string& what) {
        const AVCodec* codec = avcodec_find_encoder_by_name(name);
        if (!codec) {
            throw ClipFailure("the FFmpeg libraries here have no " + what + " encoder (" + name + ")");
        }
        context = avcodec_alloc_context3(codec);
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (!context || !stream) {
            throw ClipFailure("out of memory for the " + what + " encoder");
        }
        return stream;
    }

    void start(AVCodecContext* context, AVStream* stream, AVDictionary** options, const std::string& what) {
        // Containers such as MP4 keep the codec's headers once, beside the stream, instead of in
        // the packets. The encoder must know this before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        check(avcodec_open2(context, context->codec, options), "start the " + what + " encoder");
        av_dict_free(options);
        // Copied after opening, because opening is what fills in the codec's headers and final
        // settings.
        check(avcodec_parameters_from_context(stream->codecpar, context), "set up the " + what + " stream");
        // Only a wish: avformat_write_header() may choose another time base, which is why encode()
        // rescales each packet.
        stream->time_base = context->time_base;
    }

    void openVideo(ClipKind kind, unsigned width, unsigned height) {
        videoStream = openEncoder(video, kind == ClipKind::Mp4 ? "libx264" : "libvpx-vp9", "video");
        video->width = static_cast<int>(width);
        video->height = static_cast<int>(height);
        // One tick per picture, so a picture's timestamp is simply its number.
        video->time_base = AVRational{1, kFramesPerSecond};
        video->framerate = AVRational{kFramesPerSecond, 1};
        // Colour is stored at half the width and height, and libx264 refuses an odd size in this
        // format.
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most two seconds between key pictures, which bounds how far a player must decode
        // after a jump.
        video->gop_size = 2 * kFramesPerSecond;
        // As many threads as the machine has cores: the drawing waits on the encoder.
        video->thread_count = 0;
        AVDictionary* options = nullptr;
        if (kind == ClipKind::Mp4) {
            // The fastest search, which costs the scene's flat colours and hard edges
            // little, with the arithmetic coder and the in-between pictures it leaves out
            // put back: the file is smaller than a slower preset's, in 60 % of its time.
            av_dict_set(&options, "preset", "ultrafast", 0);
            av_dict_set(&options, "x264-params", "cabac=1:bframes=3", 0);
            av_dict_set(&options, "crf", "15", 0);
        } else {
            // With libvpx-vp9 a bit rate of 0 makes "crf" below a constant quality; a rate above 0
            // would turn it into a limit on quality within that rate.
            video->bit_rate = 0;
            av_dict_set(&options, "deadline", "realtime", 0);
            av_dict_set(&options, "cpu-used", "8", 0);
            // Lets several threads work on the rows of one tile.
            av_dict_set(&options, "row-mt", "1", 0);
            av_dict_set(&options, "crf", "24", 0);
        }
        start(video, videoStream, &options, "video");
        picture = av_frame_alloc();
        if (!picture) {
            throw ClipFailure("out of memory for a picture");
        }
        picture->format = video->pix_fmt;
        picture->width = video->width;
        picture->height = video->height;
        // The buffer is sized from the format, width and height, so these are set first.
        check(av_frame_get_buffer(picture, 0), "make room for a picture");
    }

    void openAudio(ClipKind kind) {
        audioStream = openEncoder(audio, kind == ClipKind::Mp4 ? "aac" : "libopus", "sound");
        const AVCodec* codec = audio->codec;
        // Takes the first sample format the encoder lists. The converter, the queue and the frame
        // below all follow this choice, planar or interleaved.
        audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        // Opus takes 48 kHz only; AAC takes it too.
        audio->sample_rate = 48000;
        av_channel_layout_default(&audio->ch_layout, 2);
        audio->bit_rate = 160000;
        // One tick per sample, which lets `samplesSent` serve as the timestamp.
        audio->time_base = AVRational{1, audio->sample_rate};
        AVDictionary* options = nullptr;
        start(audio, audioStream, &options, "sound");

        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        // Input is interleaved stereo floats at kSoundRate; output is whatever the encoder was
        // just set to.
        check(swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, audio->sample_rate, &stereo,
                                  AV_SAMPLE_FMT_FLT, kSoundRate, 0, nullptr),
              "set up the sound's conversion");
        check(swr_init(resampler), "set up the sound's conversion");
        // 4096 samples per channel is only the first size: the queue grows when more is written.
        fifo = av_audio_fifo_alloc(audio->sample_fmt, 2, 4096);
        sound = av_frame_alloc();
        if (!fifo || !sound) {
            throw ClipFailure("out of memory for the sound");
        }
        sound->format = audio->sample_fmt;
        sound->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
        // The encoder's frame size is known only once it is open, so this comes after start().
        // Zero means any size will do; 960 samples are then 20 ms at 48 kHz.
        sound->nb_samples = audio->frame_size > 0 ? audio->frame_size : 960;
        check(av_frame_get_buffer(sound, 0), "make room for the sound");
    }

    // Hands `frame` (null: the end) to `context` and writes what comes out.
    void encode(AVCodecContext* context, AVStream* stream, AVFrame* frame) {
        // Each call empties the encoder below before it returns, so the encoder has room for the
        // next frame.
        check(avcodec_send_frame(context, frame), "encode the clip");
        for (;;) {
            const int received = avcodec_receive_packet(context, packet);
            // EAGAIN means it wants more input first, AVERROR_EOF that it has given its last
            // packet after the null frame.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return;
            }
            check(received, "encode the clip");
            // From the encoder's ticks to the container's: with bases of 1/60 and 1/15360, picture
            // 3 goes from 3 to 768.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the same one is used
            // again without an unref. It also orders picture and sound packets by time.
            check(av_interleaved_write_frame(format, packet), "write the clip");
        }
    }

    // Encodes the sound gathered, whole frames only unless `last`.
    void drainSound(bool last) {
        const int size = sound->nb_samples;
        // With frames of 1024 and 2500 samples queued, two frames go out and 452 samples wait;
        // when `last` is set they go out too, followed by 572 of silence.
        while (av_audio_fifo_size(fifo) >= size || (last && av_audio_fifo_size(fifo) > 0)) {
            // The encoder may still hold the buffer of the previous frame; this gives the frame a
            // fresh one in that case, so the samples there are not overwritten.
            check(av_frame_make_writable(sound), "encode the sound");
            const int read = av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound->data), size);
            if (read < size) {
                // The last frame is padded with silence.
                av_samples_set_silence(sound->data, read, size - read, 2, audio->sample_fmt);
            }
            sound->pts = samplesSent;
            samplesSent += size;
            encode(audio, audioStream, sound);
        }
    }
};

ClipEncoder::ClipEncoder(ClipFile& file, ClipKind kind, unsigned width, unsigned height, bool withSound)
    : streams_(std::make_unique<Streams>(file)) {
    static std::once_flag quieted;
    // The log callback belongs to the whole process, so it is set once however many encoders are
    // made.
    std::call_once(quieted, [] { av_log_set_callback(sayLibraryLine); });
    Streams& s = *streams_;
    const char* container = kind == ClipKind::Mp4 ? "mp4" : "webm";
    s.check(avformat_alloc_output_context2(&s.format, nullptr, container, nullptr), "set up the clip's container");
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    // The 1 makes the context writable. No read callback is given, as the muxer only writes and
    // seeks.
    s.io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &file, nullptr, writeToFile, seekInFile) : nullptr;
    if (!s.io) {
        // Without a context nothing else owns the buffer; av_free() takes null too.
        av_free(buffer);
        throw ClipFailure("out of memory for the clip's file");
    }
    s.format->pb = s.io;
    // Marks `pb` as the caller's own, so libavformat leaves closing it to ~Streams().
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.packet = av_packet_alloc();
    if (!s.packet) {
        throw ClipFailure("out of memory for the clip");
    }
    s.openVideo(kind, width, height);
    if (withSound) {
        s.openAudio(kind);
    }
    // Every stream must exist by now, since the header lists them; that is why sound is chosen at
    // construction and cannot be added later.
    s.check(avformat_write_header(s.format, nullptr), "write the clip's header");
    s.headerWritten = true;
}

// Written here, where Streams is complete, as unique_ptr needs to delete it. It only frees: a clip
// dropped without finish() gets no trailer.
ClipEncoder::~ClipEncoder() = default;

void ClipEncoder::addPicture(const std::uint8_t* pixels, unsigned width, unsigned height, Layout layout) {
    Streams& s = *streams_;
    if (!s.scaler || s.scalerWidth != width || s.scalerHeight != height || s.scalerLayout != layout) {
        // Null on the first picture, which is allowed. The clip's size never changes; only the
        // incoming picture's may.
        sws_freeContext(s.scaler);
        // Each pixel of the clip takes the picture's pixel its centre falls in, as the
        // game's window scales the scene: its whole pixels stay whole and sharp.
        const int flags = width == static_cast<unsigned>(s.video->width) ? SWS_BILINEAR : SWS_POINT;
        // Named by byte order in memory: R, G, B, A or B, G, R, A. The clip's format has no alpha,
        // so it is dropped.
        const AVPixelFormat format = layout == Layout::RgbaFromTop ? AV_PIX_FMT_RGBA : AV_PIX_FMT_BGRA;
        s.scaler = sws_getContext(static_cast<int>(width), static_cast<int>(height), format, s.video->width,
                                  s.video->height, AV_PIX_FMT_YUV420P, flags, nullptr, nullptr, nullptr);
        if (!s.scaler) {
            throw ClipFailure("cannot scale the pictures to the clip's size");
        }
        s.scalerWidth = width;
        s.scalerHeight = height;
        s.scalerLayout = layout;
    }
    // The encoder may keep earlier pictures by reference while it looks ahead, so the frame must
    // not be drawn over while shared.
    s.check(av_frame_make_writable(s.picture), "encode a picture");
    // Rows are packed, four bytes a pixel with no padding: 1280 bytes for a width of 320.
    const int stride = static_cast<int>(width * 4);
    // Bottom row first: start at the last row and step back.
    const std::uint8_t* rows[1] = {layout == Layout::RgbaFromTop ? pixels
                                                                 : pixels + static_cast<std::size_t>(height - 1) *
                                                                                static_cast<std::size_t>(stride)};
    // A negative stride turns the picture over without a copy: at 320x200 reading starts at byte
    // 254720, row 199, and goes back 1280 bytes a row.
    const int strides[1] = {layout == Layout::RgbaFromTop ? stride : -stride};
    sws_scale(s.scaler, rows, strides, 0, static_cast<int>(height), s.picture->data, s.picture->linesize);
    s.picture->pts = s.picturesAdded++;
    s.encode(s.video, s.videoStream, s.picture);
}

void ClipEncoder::addSound(const float* samples, std::size_t frames) {
    Streams& s = *streams_;
    // `frames` counts left and right pairs, so `samples` holds twice as many floats. A clip made
    // without sound ignores them.
    if (!s.audio || frames == 0) {
        return;
    }
    // An upper bound that includes what the converter still holds from earlier calls; `made` is
    // the true count.
    const int out = swr_get_out_samples(s.resampler, static_cast<int>(frames));
    std::uint8_t** converted = nullptr;
    int linesize = 0;
    s.check(av_samples_alloc_array_and_samples(&converted, &linesize, 2, out, s.audio->sample_fmt, 0),
            "convert the sound");
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
    const int made = swr_convert(s.resampler, converted, out, &in, static_cast<int>(frames));
    const int written = made > 0 ? av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(converted), made) : 0;
    // The first pointer owns the block behind all channels, the second the array of pointers. Both
    // go before check(), which may throw.
    av_freep(&converted[0]);
    av_freep(&converted);
    // The converter's error comes first; if it had none, the queue's result is the one tested.
    s.check(made < 0 ? made : written, "convert the sound");
    // Less than a full frame stays queued for the next call or for finish().
    s.drainSound(false);
}

// To be called once, after the last picture and sound: an encoder that has been sent the null
// frame accepts no more. The trailer waits until both encoders are empty.
void ClipEncoder::finish() {
    Streams& s = *streams_;
    s.encode(s.video, s.videoStream, nullptr);
    if (s.audio) {
        // What the converter still holds, then the rest, padded to a whole frame.
        const int out = swr_get_out_samples(s.resampler, 0);
        if (out > 0) {
            std::uint8_t** converted = nullptr;
            int linesize = 0;
            s.check(av_samples_alloc_array_and_samples(&converted, &linesize, 2, out, s.audio->sample_fmt, 0),
                    "convert the sound");
            // Null input with a count of 0 asks the converter for its remaining samples.
            const int made = swr_convert(s.resampler, converted, out, nullptr, 0);
            if (made > 0) {
                av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(converted), made);
            }
            av_freep(&converted[0]);
            av_freep(&converted);
        }
        s.drainSound(true);
        s.encode(s.audio, s.audioStream, nullptr);
    }
    // For MP4 this writes the index and goes back to fill in sizes, which is what seekInFile()
    // serves.
    s.check(av_write_trailer(s.format), "finish the clip");
    // Pushes the last buffered bytes to the file, so that the check below covers them as well.
    avio_flush(s.io);
    s.check(s.io->error, "finish the clip");
}

std::int64_t ClipEncoder::pictures() const {
    // Counts pictures as they are handed over, including those the encoder has not yet given back
    // as packets.
    return streams_->picturesAdded;
}

} // namespace Torv
