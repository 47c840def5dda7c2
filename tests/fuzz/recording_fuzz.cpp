// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording reader under any bytes, in both formats. A refusal is one printable
// line naming a line of the input. An accepted recording never has a game number
// skipped or a frame's time going back, holds a frame in every game but the last,
// checks each frame at most once and only frames it holds, says where each game began
// and which version made it exactly when it is of format 2, ends a game only in format
// 2 and as its frames say, and, written back by the
// writer and read again from the file, gives the very same frames (and the same
// version, starts and checks).
#include "fuzz/fuzz_check.h"
#include "recording/recording.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Torv::Fuzz::check;

// A fresh folder for one written-back recording; the caller removes it.
std::string scratchFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/ostravel-fuzz-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made", pattern);
    return pattern;
}

// The "game N" lines of the input's whole lines, read apart from the reader: their
// numbers must count up from 1 without a gap.
void checkGameNumbers(const std::string& text) {
    std::istringstream lines(text.substr(0, text.rfind('\n') + 1));
    int expected = 1;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, second, more;
        if (words >> first >> second && first == "game" && (!(words >> more) || more == "random")) {
            check(second == std::to_string(expected), "an accepted recording skips no game number", line);
            ++expected;
        }
    }
}

void checkRoundTrip(const Torv::Recording& recording, const std::string& input) {
    const std::string folder = scratchFolder();
    const std::string path = folder + "/written.rec";
    const bool formatTwo = recording.format >= 2;
    {
        // The writer always writes the newest format; what format 1 did not say is made up.
        Torv::RecordingWriter writer(path, formatTwo ? recording.version : "ostravel 0.0.0");
        for (std::size_t game = 0; game < recording.games.size(); ++game) {
            const Torv::RecordedGame& played = recording.games[game];
            writer.beginGame(static_cast<int>(game) + 1, played.start.value_or(Torv::RecordedStart{}));
            std::size_t check = 0;
            for (std::size_t frame = 0; frame < played.frames.size(); ++frame) {
                writer.frame(played.frames[frame].flags, played.frames[frame].elapsed);
                if (check < played.checks.size() && played.checks[check].frame == static_cast<int>(frame) + 1) {
                    writer.check(played.checks[check++].digest);
                }
            }
            if (played.end) {
                writer.end(static_cast<int>(game) + 1, *played.end);
            }
        }
        check(writer.problem.empty(), "the writer writes back what was read", writer.problem);
    }
    const Torv::Recording again = Torv::readRecordingFile(path);
    // Gone before anything is checked, so that a broken invariant leaves nothing behind.
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
    check(again.games.size() == recording.games.size(), "written back, the same games", input);
    check(!formatTwo || again.version == recording.version, "written back, the same version", input);
    for (std::size_t game = 0; game < again.games.size(); ++game) {
        const Torv::RecordedGame& a = recording.games[game];
        const Torv::RecordedGame& b = again.games[game];
        check(a.frames.size() == b.frames.size(), "written back, the same frames", input);
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            check(a.frames[i].flags == b.frames[i].flags && a.frames[i].elapsed == b.frames[i].elapsed,
                  "written back, the same frames", input);
        }
        if (formatTwo) {
            check(a.start->random == b.start->random && a.start->nextDemonId == b.start->nextDemonId &&
                      a.start->nextExplosionId == b.start->nextExplosionId,
                  "written back, the same start", input);
            check(a.end == b.end, "written back, the same end", input);
            check(a.checks.size() == b.checks.size(), "written back, the same checks", input);
            for (std::size_t i = 0; i < a.checks.size(); ++i) {
                check(a.checks[i].frame == b.checks[i].frame && a.checks[i].digest == b.checks[i].digest,
                      "written back, the same checks", input);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Torv::Fuzz::refused = false;
    Torv::Recording recording;
    try {
        recording = Torv::parseRecording(input);
    } catch (const Torv::RecordingError& error) {
        Torv::Fuzz::refused = true;
        Torv::Fuzz::checkRefusal(error.what());
        check(error.line >= 1, "a refusal names a line of the input", error.what());
        return 0;
    }
    const bool formatTwo = recording.format >= 2;
    check(formatTwo != recording.version.empty(), "a version exactly in format 2", input);
    for (const char ch : recording.version) {
        check(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f, "a version without control characters", input);
    }
    std::size_t frames = 0;
    for (std::size_t game = 0; game < recording.games.size(); ++game) {
        const Torv::RecordedGame& played = recording.games[game];
        check(!played.frames.empty() || game + 1 == recording.games.size(), "only the last game may have no frame",
              input);
        check(played.start.has_value() == formatTwo, "a game's start exactly in format 2", input);
        if (played.start) {
            check(played.start->nextDemonId >= 0 && played.start->nextDemonId <= Torv::kMaxRecordedId &&
                      played.start->nextExplosionId >= 0 && played.start->nextExplosionId <= Torv::kMaxRecordedId,
                  "ids within their bound", input);
        }
        sf::Time previous = sf::Time::Zero;
        for (const Torv::RecordedFrame& frame : played.frames) {
            check(frame.elapsed >= previous, "an accepted recording's time never goes back", input);
            check((frame.flags & ~Torv::kRecordedActionBits) == 0, "only known actions", input);
            previous = frame.elapsed;
        }
        int checked = 0;
        for (const Torv::RecordedCheck& c : played.checks) {
            check(c.frame > checked && c.frame <= static_cast<int>(played.frames.size()),
                  "each check of a frame the game holds, in order, once", input);
            checked = c.frame;
        }
        if (played.end) {
            check(formatTwo, "an end line only in format 2", input);
            check(played.end->frames == static_cast<int>(played.frames.size()) &&
                      played.end->time == played.frames.back().elapsed,
                  "a game ends where its frames do", input);
            check(played.end->keys >= 0 && played.end->keys <= Torv::kMaxRecordedCount && played.end->demons >= 0 &&
                      played.end->demons <= Torv::kMaxRecordedCount,
                  "counts within their bound", input);
        }
        frames += played.frames.size();
    }
    check(frames <= Torv::kMaxRecordedFrames, "no more frames than a recording holds", input);
    checkGameNumbers(input);
    checkRoundTrip(recording, input);
    return 0;
}
