// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recording.h"

#include "platform/bounded_line_reader.h"
#include "platform/live_file.h"
#include "platform/new_file.h"
#include "platform/outside_file.h"
#include "platform/quoted_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace Torv {

namespace {

constexpr char kMagic[] = "ostravel-recording";

bool allOf(const std::string& word, const char* digits) {
    return !word.empty() && word.find_first_not_of(digits) == std::string::npos;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The version from the first line; throws when the line is not a version line.
long long readVersion(const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() != 2 || words[0] != kMagic || !allOf(words[1], "0123456789") || words[1].size() > 9) {
        throw RecordingError(1, "not an Ostravel recording (expected \"ostravel-recording 1\")");
    }
    return std::stoll(words[1]);
}

} // namespace

bool looksLikeRecording(const std::string& text) {
    return text.compare(0, sizeof kMagic - 1, kMagic) == 0;
}

namespace {

// Whether a last line that the file ends inside could be the start of the line the
// writer would write next ("game N" for the next game, or a frame of a game begun),
// or is only the zeros a power cut can leave.
bool couldStartALine(const std::string& line, std::size_t gamesBegun) {
    if (line.find_first_not_of('\0') == std::string::npos) {
        return true;
    }
    const std::string nextGame = "game " + std::to_string(gamesBegun + 1);
    if (nextGame.compare(0, line.size(), line) == 0) {
        return true;
    }
    if (gamesBegun == 0) {
        return false;
    }
    const std::size_t space = line.find(' ');
    const std::string actions = line.substr(0, space);
    if (actions.size() > 8 || !allOf(actions, "0123456789abcdefABCDEF")) {
        return false;
    }
    if (space == std::string::npos) {
        return true;
    }
    const std::string time = line.substr(space + 1);
    return time.size() <= 15 && (time.empty() || allOf(time, "0123456789"));
}

std::string quoted(const std::string& text) {
    return "\"" + quotedText(text) + "\"";
}

// Takes a recording's lines one by one, keeping only its frames.
class RecordingReader {
public:
    explicit RecordingReader(std::size_t maxFrames) : maxFrames_(maxFrames) {}

    Recording read(BoundedLineReader& lines) {
        std::string line;
        switch (lines.next(line)) {
        case BoundedLineReader::Result::End:
            throw RecordingError(1, "the file is empty, not a recording");
        case BoundedLineReader::Result::Unfinished:
            throw RecordingError(1, "the recording ends inside its version line");
        case BoundedLineReader::Result::TooLong:
            throw RecordingError(1, "not an Ostravel recording (expected \"ostravel-recording 1\")");
        case BoundedLineReader::Result::Line:
            break;
        }
        checkVersion(readVersion(line));
        for (;;) {
            const BoundedLineReader::Result result = lines.next(line);
            const int number = lines.lineNumber();
            if (result == BoundedLineReader::Result::End) {
                break;
            }
            if (result == BoundedLineReader::Result::TooLong) {
                throw RecordingError(number, "a line longer than " + std::to_string(kMaxRecordingLine) +
                                                 " bytes, no line of a recording: " + quoted(line));
            }
            if (result == BoundedLineReader::Result::Unfinished) {
                if (couldStartALine(line, recording_.games.size())) {
                    break;
                }
                throw RecordingError(number, "the recording ends in a cut-off line that is no start of a frame or "
                                             "\"game N\": " +
                                                 quoted(line));
            }
            take(line, number);
        }
        return std::move(recording_);
    }

private:
    static void checkVersion(long long version) {
        if (version > kRecordingVersion) {
            throw RecordingError(1, "this recording is of format " + std::to_string(version) +
                                        ", newer than this program reads (" + std::to_string(kRecordingVersion) +
                                        "): replay it with a newer Ostravel");
        }
        if (version < 1) {
            throw RecordingError(1, "no recording format has the version " + std::to_string(version));
        }
    }

    void take(const std::string& line, int number) {
        std::vector<std::vector<RecordedFrame>>& games = recording_.games;
        const std::vector<std::string> words = wordsOf(line);
        if (words.size() == 2 && words[0] == "game") {
            const std::string expected = std::to_string(games.size() + 1);
            if (words[1] != expected) {
                throw RecordingError(number, "expected \"game " + expected + "\", got " + quoted(line));
            }
            if (!games.empty() && games.back().empty()) {
                throw RecordingError(number, "game " + std::to_string(games.size()) +
                                                 " has no frame, yet another game follows it");
            }
            games.emplace_back();
            previousTime_ = 0;
            return;
        }
        if (words.size() != 2 || !allOf(words[0], "0123456789abcdefABCDEF") || !allOf(words[1], "0123456789")) {
            throw RecordingError(number, "expected a frame (actions in hexadecimal and a time in microseconds) or "
                                         "\"game N\", got " +
                                             quoted(line));
        }
        if (games.empty()) {
            throw RecordingError(number, "a frame before the first \"game 1\" line");
        }
        if (words[0].size() > 8 || (std::stoul(words[0], nullptr, 16) & ~kRecordedActionBits) != 0) {
            throw RecordingError(number, "unknown actions " + quotedText(words[0]));
        }
        if (words[1].size() > 15) {
            throw RecordingError(number, "the time " + quotedText(words[1]) + " is out of range");
        }
        const sf::Int64 time = std::stoll(words[1]);
        if (time < previousTime_) {
            throw RecordingError(number,
                                 "the game time goes back from " + std::to_string(previousTime_) + " to " + words[1]);
        }
        if (++frames_ > maxFrames_) {
            throw RecordingError(number,
                                 "more than " + std::to_string(maxFrames_) + " frames, more than a recording holds");
        }
        previousTime_ = time;
        RecordedFrame frame;
        frame.flags = static_cast<RecordedActions>(std::stoul(words[0], nullptr, 16));
        frame.elapsed = sf::microseconds(time);
        games.back().push_back(frame);
    }

    Recording recording_;
    sf::Int64 previousTime_ = 0;
    std::size_t frames_ = 0;
    const std::size_t maxFrames_;
};

} // namespace

Recording parseRecording(const std::string& text, std::size_t maxFrames) {
    BoundedLineReader lines(std::string_view(text), kMaxRecordingLine);
    return RecordingReader(maxFrames).read(lines);
}

Recording readRecording(int fd) {
    BoundedLineReader lines(fd, kMaxRecordingLine);
    return RecordingReader(kMaxRecordedFrames).read(lines);
}

Recording readRecordingFile(const std::string& path) {
    const OutsideFile file(path);
    try {
        return readRecording(file.fd());
    } catch (const RecordingError&) {
        throw;
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot read " + quotedText(path, kPathQuoteLength) + ": " + error.what());
    }
}

std::string frameLine(RecordedActions flags, sf::Time elapsed) {
    std::ostringstream line;
    line << std::hex << flags << std::dec << ' ' << elapsed.asMicroseconds();
    return line.str();
}

RecordingWriter::RecordingWriter(const std::string& path, std::size_t maxFrames) : path(path), maxFrames(maxFrames) {
    fd_ = createNewFile(path);
    if (fd_ < 0) {
        const int error = errno;
        if (error == EEXIST) {
            throw std::runtime_error("cannot record to " + quotedText(path, kPathQuoteLength) +
                                     ": the file already exists, and a recording never replaces a file");
        }
        throw std::runtime_error("cannot record to " + quotedText(path, kPathQuoteLength) + ": " +
                                 std::strerror(error));
    }
    // Other runs of the game leave a recording alone while it is written.
    markLive(fd_);
    if (!writeLine(std::string(kMagic) + " " + std::to_string(kRecordingVersion))) {
        // A file without even its first line is no recording; it would only stand in
        // the way of the same command run again once the disk has room.
        removeCreatedFile(path, fd_);
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error(problem);
    }
}

RecordingWriter::~RecordingWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RecordingWriter::finish() {
    if (fd_ < 0) {
        return problem.empty();
    }
    // The last writes may fail only now, on a disk that filled or a file system that
    // writes late: then the end of the run is not in the file.
    const int closed = ::close(fd_);
    const int error = errno;
    fd_ = -1;
    if (closed != 0 && problem.empty()) {
        problem = "cannot write the recording " + quotedText(path, kPathQuoteLength) + ": " + std::strerror(error);
    }
    return problem.empty();
}

void RecordingWriter::discard() {
    if (fd_ >= 0) {
        removeCreatedFile(path, fd_);
        ::close(fd_);
        fd_ = -1;
    }
}

void RecordingWriter::beginGame(int number) {
    ++games_;
    writeLine("game " + std::to_string(number));
}

void RecordingWriter::frame(RecordedActions flags, sf::Time elapsed) {
    if (problem.empty() && ++frames_ > maxFrames) {
        problem = "the recording " + quotedText(path, kPathQuoteLength) + " is full (" + std::to_string(maxFrames) +
                  " frames)";
        return;
    }
    writeLine(frameLine(flags, elapsed));
}

bool RecordingWriter::writeLine(const std::string& text) {
    if (!problem.empty()) {
        return false;
    }
    // One write per line, so the file never holds half a line but at its very end.
    const std::string line = text + '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd_, line.data() + done, line.size() - done);
        const int error = written < 0 ? errno : ENOSPC;
        if (written < 0 && error == EINTR) {
            continue;
        }
        if (written <= 0) {
            problem = "cannot write the recording " + quotedText(path, kPathQuoteLength) + ": " + std::strerror(error);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace Torv
