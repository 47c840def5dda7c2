// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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

Recording parseRecording(const std::string& text) {
    if (text.empty()) {
        throw RecordingError(1, "the file is empty, not a recording");
    }
    // A last line without its end was cut short while it was being written.
    const std::size_t lastEnd = text.rfind('\n');
    const std::string whole = lastEnd == std::string::npos ? std::string() : text.substr(0, lastEnd + 1);
    if (whole.empty()) {
        throw RecordingError(1, "the recording ends inside its version line");
    }

    Recording recording;
    std::istringstream lines(whole);
    std::string line;
    std::getline(lines, line);
    const long long version = readVersion(line);
    if (version > kRecordingVersion) {
        throw RecordingError(1, "this recording is of format " + std::to_string(version) +
                                    ", newer than this program reads (" + std::to_string(kRecordingVersion) +
                                    "): replay it with a newer Ostravel");
    }
    if (version < 1) {
        throw RecordingError(1, "no recording format has the version " + std::to_string(version));
    }

    sf::Int64 previousTime = 0;
    for (int number = 2; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = wordsOf(line);
        if (words.size() == 2 && words[0] == "game") {
            const std::string expected = std::to_string(recording.games.size() + 1);
            if (words[1] != expected) {
                throw RecordingError(number, "expected \"game " + expected + "\", got \"" + line + "\"");
            }
            recording.games.emplace_back();
            previousTime = 0;
            continue;
        }
        if (words.size() != 2 || !allOf(words[0], "0123456789abcdefABCDEF") || !allOf(words[1], "0123456789")) {
            throw RecordingError(number, "expected a frame (actions in hexadecimal and a time in microseconds) or "
                                         "\"game N\", got \"" +
                                             line + "\"");
        }
        if (recording.games.empty()) {
            throw RecordingError(number, "a frame before the first \"game 1\" line");
        }
        if (words[0].size() > 8 || (std::stoul(words[0], nullptr, 16) & ~kRecordedActionBits) != 0) {
            throw RecordingError(number, "unknown actions " + words[0]);
        }
        if (words[1].size() > 15) {
            throw RecordingError(number, "the time " + words[1] + " is out of range");
        }
        RecordedFrame frame;
        frame.flags = static_cast<RecordedActions>(std::stoul(words[0], nullptr, 16));
        const sf::Int64 time = std::stoll(words[1]);
        if (time < previousTime) {
            throw RecordingError(number,
                                 "the game time goes back from " + std::to_string(previousTime) + " to " + words[1]);
        }
        previousTime = time;
        frame.elapsed = sf::microseconds(time);
        recording.games.back().push_back(frame);
    }
    return recording;
}

Recording readRecordingFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    return parseRecording(text.str());
}

std::string frameLine(RecordedActions flags, sf::Time elapsed) {
    std::ostringstream line;
    line << std::hex << flags << std::dec << ' ' << elapsed.asMicroseconds();
    return line.str();
}

RecordingWriter::RecordingWriter(const std::string& path) : path(path) {
    // O_EXCL: an existing file, or a link planted where the file should go, is refused.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int error = errno;
        if (error == EEXIST) {
            throw std::runtime_error("cannot record to " + path +
                                     ": the file already exists, and a recording never replaces a file");
        }
        throw std::runtime_error("cannot record to " + path + ": " + std::strerror(error));
    }
    if (!writeLine(std::string(kMagic) + " " + std::to_string(kRecordingVersion))) {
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

void RecordingWriter::beginGame(int number) {
    writeLine("game " + std::to_string(number));
}

void RecordingWriter::frame(RecordedActions flags, sf::Time elapsed) {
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
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            problem = "cannot write the recording " + path + ": " + std::strerror(written < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace Torv
