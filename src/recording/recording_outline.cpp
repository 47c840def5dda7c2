// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recording_outline.h"

#include "files/bounded_line_reader.h"
#include "platform/quoted_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Torv {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The header and the game and end lines go through the whole reader, one game at a
// time, so that they are judged by the same rules; the frames are only counted.
class OutlineReader {
public:
    RecordingOutline read(BoundedLineReader& lines) {
        outline_ = toOutline(parseRecording(headerOf(lines)));
        std::string line;
        for (;;) {
            const BoundedLineReader::Result result = lines.next(line);
            if (result == BoundedLineReader::Result::End || result == BoundedLineReader::Result::Unfinished) {
                break; // a run cut off: what came before it stands
            }
            if (result == BoundedLineReader::Result::TooLong) {
                throw RecordingError(lines.lineNumber(), "a line longer than " + std::to_string(kMaxRecordingLine) +
                                                             " bytes, no line of a recording");
            }
            take(line, lines.lineNumber());
        }
        if (!outline_.games.empty() && outline_.games.back().frames == 0) {
            outline_.games.pop_back();
        }
        return outline_;
    }

private:
    // The format's line, and the version's after it in format 2, as the whole reader
    // takes them.
    static std::string headerOf(BoundedLineReader& lines) {
        std::string header;
        std::string line;
        for (int number = 1; number <= 2; ++number) {
            const BoundedLineReader::Result result = lines.next(line);
            if (result == BoundedLineReader::Result::End) {
                break;
            }
            header += line;
            if (result != BoundedLineReader::Result::Line) {
                break;
            }
            header += '\n';
            if (number == 1 && line == "ostravel-recording 1") {
                break;
            }
        }
        return header;
    }

    static RecordingOutline toOutline(const Recording& recording) {
        RecordingOutline outline;
        outline.format = recording.format;
        outline.version = recording.version;
        return outline;
    }

    void take(const std::string& line, int number) {
        if (line.rfind("check ", 0) == 0) {
            return;
        }
        if (line.rfind("game ", 0) == 0) {
            // The game line as the whole reader takes it, in a recording of its own.
            const std::string expected = "game " + std::to_string(outline_.games.size() + 1);
            if (line.compare(0, expected.size(), expected) != 0 ||
                (line.size() > expected.size() && line[expected.size()] != ' ')) {
                throw RecordingError(number, "expected \"" + expected + "\", got \"" + quotedText(line) + "\"");
            }
            if (!outline_.games.empty() && outline_.games.back().frames == 0) {
                throw RecordingError(number, "a game without a frame, yet another game follows it");
            }
            outline_.games.emplace_back();
            return;
        }
        if (line.rfind("end ", 0) == 0 && outline_.format >= 2 && !outline_.games.empty()) {
            GameOutline& game = outline_.games.back();
            if (game.frames == 0 || game.end) {
                throw RecordingError(number, "an end line where none belongs");
            }
            // A one-game recording that holds only what the end line needs.
            std::string text = "ostravel-recording 2\nversion outline\ngame 1 random 1 demon-id 1 effect-id 1\n" +
                               frameLine(0, game.lastTime) + "\n";
            const std::string own = "end " + std::to_string(outline_.games.size()) + " ";
            if (line.compare(0, own.size(), own) != 0) {
                throw RecordingError(number, "expected the end of game " + std::to_string(outline_.games.size()));
            }
            // Its frames as the one frame the made-up game has; the game's own are
            // compared here.
            std::string rest = line.substr(own.size());
            const std::size_t at = rest.find(" frames ");
            std::string frames;
            if (at != std::string::npos) {
                const std::size_t from = at + 8;
                const std::size_t to = std::min(rest.find(' ', from), rest.size());
                frames = rest.substr(from, to - from);
                rest.replace(from, to - from, "1");
            }
            text += "end 1 " + rest + "\n";
            try {
                const Recording one = parseRecording(text);
                RecordedEnd end = *one.games[0].end;
                if (frames != std::to_string(game.frames)) {
                    throw RecordingError(0, "the end line says " + quotedText(frames, 12) + " frames, but game " +
                                                std::to_string(outline_.games.size()) + " has " +
                                                std::to_string(game.frames));
                }
                end.frames = game.frames;
                game.end = end;
            } catch (const RecordingError& error) {
                // The whole reader's words, without its line number in the made-up text.
                const std::string what = error.what();
                const std::size_t colon = what.find(": ");
                throw RecordingError(number, colon == std::string::npos ? what : what.substr(colon + 2));
            }
            return;
        }
        // "check" and "end" begin with hexadecimal digits too: a frame is what is left.
        if (!line.empty() && isHexDigit(line[0])) {
            if (outline_.games.empty()) {
                throw RecordingError(number, "a frame before the first game");
            }
            const std::size_t space = line.find(' ');
            if (space == std::string::npos || space + 1 >= line.size()) {
                throw RecordingError(number, "expected a frame, got \"" + quotedText(line) + "\"");
            }
            GameOutline& game = outline_.games.back();
            if (++frames_ > kMaxRecordedFrames) {
                throw RecordingError(number, "more frames than a recording holds");
            }
            ++game.frames;
            game.lastTime = sf::microseconds(std::strtoll(line.c_str() + space + 1, nullptr, 10));
            return;
        }
        throw RecordingError(number, "not a line of a recording: \"" + quotedText(line) + "\"");
    }

    RecordingOutline outline_;
    std::size_t frames_ = 0;
};

} // namespace

RecordingOutline readRecordingOutline(int fd) {
    BoundedLineReader lines(fd, kMaxRecordingLine);
    return OutlineReader().read(lines);
}

RecordingOutline parseRecordingOutline(const std::string& text) {
    BoundedLineReader lines(std::string_view(text), kMaxRecordingLine);
    return OutlineReader().read(lines);
}

} // namespace Torv
