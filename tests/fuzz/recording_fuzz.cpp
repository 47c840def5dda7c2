// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recording reader under any bytes. A refusal is one printable line naming a line
// of the input. An accepted recording never has a game number skipped or a frame's
// time going back, holds a frame in every game but the last, and, written back by
// the writer and read again from the file, gives the very same frames.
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
        if (words >> first >> second && first == "game" && !(words >> more)) {
            check(second == std::to_string(expected), "an accepted recording skips no game number", line);
            ++expected;
        }
    }
}

void checkRoundTrip(const Torv::Recording& recording, const std::string& input) {
    const std::string folder = scratchFolder();
    const std::string path = folder + "/written.rec";
    {
        Torv::RecordingWriter writer(path);
        for (std::size_t game = 0; game < recording.games.size(); ++game) {
            writer.beginGame(static_cast<int>(game) + 1);
            for (const Torv::RecordedFrame& frame : recording.games[game]) {
                writer.frame(frame.flags, frame.elapsed);
            }
        }
        check(writer.problem.empty(), "the writer writes back what was read", writer.problem);
    }
    const Torv::Recording again = Torv::readRecordingFile(path);
    // Gone before anything is checked, so that a broken invariant leaves nothing behind.
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
    check(again.games.size() == recording.games.size(), "written back, the same games", input);
    for (std::size_t game = 0; game < again.games.size(); ++game) {
        const auto& a = recording.games[game];
        const auto& b = again.games[game];
        check(a.size() == b.size(), "written back, the same frames", input);
        for (std::size_t i = 0; i < a.size(); ++i) {
            check(a[i].flags == b[i].flags && a[i].elapsed == b[i].elapsed, "written back, the same frames", input);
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
    std::size_t frames = 0;
    for (std::size_t game = 0; game < recording.games.size(); ++game) {
        const auto& played = recording.games[game];
        check(!played.empty() || game + 1 == recording.games.size(), "only the last game may have no frame", input);
        sf::Time previous = sf::Time::Zero;
        for (const Torv::RecordedFrame& frame : played) {
            check(frame.elapsed >= previous, "an accepted recording's time never goes back", input);
            check((frame.flags & ~Torv::kRecordedActionBits) == 0, "only known actions", input);
            previous = frame.elapsed;
        }
        frames += played.size();
    }
    check(frames <= Torv::kMaxRecordedFrames, "no more frames than a recording holds", input);
    checkGameNumbers(input);
    checkRoundTrip(recording, input);
    return 0;
}
