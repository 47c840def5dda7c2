// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recording.h"

#include "files/bounded_line_reader.h"
#include "files/live_file.h"
#include "files/new_file.h"
#include "files/outside_file.h"
#include "platform/quoted_text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

namespace Torv {

namespace {

// Reads and writes the text form of a recording: a format line, the game's version from format 2
// on, then game after game its start, frames, checks and end. RecordingReader reads the lines
// once; take() hands each to the method for its kind, which holds it against the games gathered so
// far and throws a RecordingError at the first that does not fit. RecordingWriter writes the same
// lines and gives up at its first problem. A line's form is spelled out in its line function, its
// take method and the shapes for a cut-off line; the three must agree.
constexpr char kMagic[] = "ostravel-recording";
constexpr char kVersionWord[] = "version";
constexpr char kCheckWord[] = "check";
constexpr char kEndWord[] = "end";
// The reader knows an ending only from this list: one left out could be written by endLine() but
// would be refused when read back.
constexpr GameEnding kEndings[] = {GameEnding::Won, GameEnding::Lost, GameEnding::GaveUp, GameEnding::Closed};
// The digits of the numbers of an end line: its time as a frame line's, its frames up
// to the most a recording holds, its counts up to kMaxRecordedCount.
constexpr std::size_t kTimeDigits = 15;
constexpr std::size_t kFramesDigits = 10;
constexpr std::size_t kCountDigits = 7;
constexpr char kHex[] = "0123456789abcdefABCDEF";
constexpr char kDigits[] = "0123456789";
// A digest is written with all its 16 hexadecimal digits.
constexpr std::size_t kDigestDigits = 16;

// False for an empty word, so a word that passes has at least one digit and no sign; callers still
// bound its length before they convert it, as std::stoll and its kin throw on a number too large.
bool allOf(const std::string& word, const char* digits) {
    return !word.empty() && word.find_first_not_of(digits) == std::string::npos;
}

// Splits at any run of white space, so the take methods are more lenient about spacing than
// startsLike(), which wants single spaces as the writer puts them.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string notARecording() {
    return "not an Ostravel recording (expected \"" + std::string(kMagic) + " " + std::to_string(kRecordingVersion) +
           "\")";
}

// The version from the first line; throws when the line is not a version line.
long long readVersion(const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    // At most nine digits, 999999999, fit an int, so checkVersion() can narrow the number without
    // loss; a longer one counts as no recording at all.
    if (words.size() != 2 || words[0] != kMagic || !allOf(words[1], kDigits) || words[1].size() > 9) {
        throw RecordingError(1, notARecording());
    }
    return std::stoll(words[1]);
}

} // namespace

// The one spelling of each ending, used to write an end line and to know it again in takeEnd() and
// couldStartALine(); recordings that hold an old spelling are refused once it changes.
const char* endingWord(GameEnding ending) {
    switch (ending) {
    case GameEnding::Won:
        return "won";
    case GameEnding::Lost:
        return "lost";
    case GameEnding::GaveUp:
        return "gave-up";
    case GameEnding::Closed:
        break;
    }
    return "closed";
}

bool looksLikeRecording(const std::string& text) {
    return text.compare(0, sizeof kMagic - 1, kMagic) == 0;
}

namespace {

// One word of a line the writer writes: the word itself, or a kind of number.
struct WordShape {
    enum class Kind { Literal, Decimal, Hex } kind;
    std::string literal;
    std::size_t most = 0; // digits, for a number
};

WordShape literal(std::string word) {
    return {WordShape::Kind::Literal, std::move(word), 0};
}
WordShape decimal(std::size_t most) {
    return {WordShape::Kind::Decimal, "", most};
}
WordShape hex(std::size_t most) {
    return {WordShape::Kind::Hex, "", most};
}

// Whether `line` is the start of a line of these words, each followed by one space.
bool startsLike(const std::string& line, const std::vector<WordShape>& shape) {
    // With the shape of "game 2", the lines "ga", "game " and "game 2" fit; "game 3" fails at its
    // second word and "game 2 " at the end, as a space after the last word asks for a further one.
    std::size_t at = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const std::size_t space = line.find(' ', at);
        const bool last = space == std::string::npos;
        const std::string word = line.substr(at, last ? std::string::npos : space - at);
        const WordShape& want = shape[i];
        bool fits = false;
        if (want.kind == WordShape::Kind::Literal) {
            // The last word may be cut anywhere, so a beginning of the literal is enough; a word
            // with a space after it is complete and must match whole.
            fits = last ? want.literal.compare(0, word.size(), word) == 0 : word == want.literal;
        } else {
            const char* digits = want.kind == WordShape::Kind::Hex ? kHex : kDigits;
            // A number may be missing only where the line stops: "1f " can still get its time,
            // while two spaces in a row leave an empty word in the middle and fail.
            fits = word.size() <= want.most && (word.empty() ? last : allOf(word, digits));
        }
        if (!fits || last) {
            return fits;
        }
        at = space + 1;
    }
    return false;
}

std::string quoted(const std::string& text) {
    return "\"" + quotedText(text) + "\"";
}

// Takes a recording's lines one by one, keeping only its frames, starts and checks.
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
            throw RecordingError(1, notARecording());
        case BoundedLineReader::Result::Line:
            break;
        }
        recording_.format = checkVersion(readVersion(line));
        if (recording_.format >= 2) {
            readGameVersion(lines);
        }
        for (;;) {
            const BoundedLineReader::Result result = lines.next(line);
            const int number = lines.lineNumber();
            if (result == BoundedLineReader::Result::End) {
                break;
            }
            if (result == BoundedLineReader::Result::Line) {
                take(line, number);
                continue;
            }
            // A power cut can leave the file's end as zeros, whole blocks of them, where
            // the last lines were (or after a line cut off): the run ends before them.
            // They count only when nothing but zeros follows them to the end.
            const std::size_t lastByte = line.find_last_not_of('\0');
            // For "1f 20" and three zero bytes lastByte is 4 and zerosFrom 5, which leaves "1f 20"
            // as the cut line; with zeros alone zerosFrom is 0 and nothing is left.
            const std::size_t zerosFrom = lastByte == std::string::npos ? 0 : lastByte + 1;
            const bool zerosToTheEnd = zerosFrom < line.size() && lines.restIsOnly('\0');
            if (result == BoundedLineReader::Result::TooLong && !zerosToTheEnd) {
                throw RecordingError(number, "a line longer than " + std::to_string(kMaxRecordingLine) +
                                                 " bytes, no line of a recording: " + quoted(line));
            }
            const std::string cut = line.substr(0, zerosFrom);
            // The cut line is dropped even where it looks complete: "1f 200" may be the start of
            // "1f 2000", and only a newline would tell. What was read before it is kept.
            if (cut.empty() || couldStartALine(cut)) {
                break;
            }
            throw RecordingError(number, "the recording ends in a cut-off line that is no start of a frame or "
                                         "\"game N\": " +
                                             quoted(result == BoundedLineReader::Result::TooLong ? cut : line));
        }
        return std::move(recording_);
    }

private:
    static int checkVersion(long long version) {
        if (version > kRecordingVersion) {
            throw RecordingError(1, "this recording is of format " + std::to_string(version) +
                                        ", newer than this program reads (" + std::to_string(kRecordingVersion) +
                                        "): replay it with a newer Ostravel");
        }
        if (version < 1) {
            throw RecordingError(1, "no recording format has the version " + std::to_string(version));
        }
        return static_cast<int>(version);
    }

    // The second line of format 2: "version ostravel 1.0.0".
    void readGameVersion(BoundedLineReader& lines) {
        std::string line;
        const BoundedLineReader::Result result = lines.next(line);
        const std::string expected = "expected the game's version (\"version ostravel 1.0.0\")";
        if (result == BoundedLineReader::Result::End || result == BoundedLineReader::Result::Unfinished) {
            throw RecordingError(2, "the recording ends before it names the game's version");
        }
        const std::string prefix = std::string(kVersionWord) + " ";
        if (result == BoundedLineReader::Result::TooLong || line.compare(0, prefix.size(), prefix) != 0 ||
            line.size() == prefix.size()) {
            throw RecordingError(2, expected + ", got " + quoted(line));
        }
        const std::string version = line.substr(prefix.size());
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // below 0x20, so a version with non-ASCII letters would be refused.
        const bool control = std::any_of(version.begin(), version.end(),
                                         [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; });
        if (control) {
            throw RecordingError(2, expected + ", got " + quoted(line));
        }
        recording_.version = version;
    }

    bool formatTwo() const { return recording_.format >= 2; }

    // The words of the next game's line.
    std::vector<WordShape> nextGameShape() const {
        std::vector<WordShape> shape = {literal("game"), literal(std::to_string(recording_.games.size() + 1))};
        if (formatTwo()) {
            shape.insert(shape.end(), {literal("random"), decimal(10), literal("demon-id"), decimal(10),
                                       literal("effect-id"), decimal(10)});
        }
        return shape;
    }

    // Whether a last line that the file ends inside could be the start of the line the
    // writer would write next (the next game's, a frame of a game begun or its check).
    bool couldStartALine(const std::string& line) const {
        if (startsLike(line, nextGameShape())) {
            return true;
        }
        if (recording_.games.empty()) {
            return false;
        }
        const RecordedGame& game = recording_.games.back();
        if (game.end) {
            return false;
        }
        if (startsLike(line, {hex(8), decimal(kTimeDigits)})) {
            return true;
        }
        // Checks and end lines belong to format 2, and both need a frame before them, as
        // takeCheck() and takeEnd() demand.
        if (!formatTwo() || game.frames.empty()) {
            return false;
        }
        if (startsLike(line, {literal(kCheckWord), hex(kDigestDigits)})) {
            return true;
        }
        const std::string number = std::to_string(recording_.games.size());
        // The cut may fall before or inside the ending's word, so the line is tried against the
        // endings in turn: "end 1 " fits all four, "end 1 gave" just one.
        return std::any_of(std::begin(kEndings), std::end(kEndings), [&](GameEnding ending) {
            return startsLike(line, {literal(kEndWord), literal(number), literal(endingWord(ending)), literal("time"),
                                     decimal(kTimeDigits), literal("frames"), decimal(kFramesDigits), literal("keys"),
                                     decimal(kCountDigits), literal("demons"), decimal(kCountDigits)});
        });
    }

    // What a game's line looks like, for game `number` ("N" for any).
    std::string gameLineExample(const std::string& number) const {
        return formatTwo() ? "\"game " + number + " random R demon-id D effect-id E\"" : "\"game " + number + "\"";
    }

    void take(const std::string& line, int number) {
        const std::vector<std::string> words = wordsOf(line);
        // In format 1 a game line is "game N" and nothing more; one with more words falls through
        // to takeFrame(), which refuses it. Neither "game", "check" nor "end" is a hexadecimal
        // number, so no frame can be mistaken for one of them.
        if (words.size() >= 2 && words[0] == "game" && (words.size() == 2 || formatTwo())) {
            takeGame(line, words, number);
            return;
        }
        if (formatTwo() && !words.empty() && words[0] == kCheckWord) {
            // A game line is not held to this, since it may follow an end line, and takeEnd()
            // finds a second end itself.
            refuseAfterEnd(number);
            takeCheck(line, words, number);
            return;
        }
        if (formatTwo() && !words.empty() && words[0] == kEndWord) {
            takeEnd(line, words, number);
            return;
        }
        refuseAfterEnd(number);
        takeFrame(line, words, number);
    }

    void takeGame(const std::string& line, const std::vector<std::string>& words, int number) {
        std::vector<RecordedGame>& games = recording_.games;
        const std::string expected = std::to_string(games.size() + 1);
        if (words[1] != expected) {
            throw RecordingError(number, "expected \"game " + expected + "\", got " + quoted(line));
        }
        // This leaves an empty game possible only at the very end, on which playedGames() relies.
        if (!games.empty() && games.back().frames.empty()) {
            throw RecordingError(number,
                                 "game " + std::to_string(games.size()) + " has no frame, yet another game follows it");
        }
        RecordedGame game;
        if (formatTwo()) {
            game.start = readStart(line, words, number);
        }
        games.push_back(std::move(game));
        // Each game's clock starts anew, while frames_ runs on: without the reset the first frame
        // of game 2 could look like a step back in time.
        previousTime_ = 0;
    }

    RecordedStart readStart(const std::string& line, const std::vector<std::string>& words, int number) const {
        const bool shaped = words.size() == 8 && words[2] == "random" && words[4] == "demon-id" &&
                            words[6] == "effect-id" && allOf(words[3], kDigits) && allOf(words[5], kDigits) &&
                            allOf(words[7], kDigits);
        if (!shaped) {
            throw RecordingError(number, "expected " + gameLineExample(words[1]) + ", got " + quoted(line));
        }
        // A word of more than ten digits becomes the largest value, which fails the range tests
        // below; std::stoull would throw std::out_of_range on a very long one instead of a
        // RecordingError. Leading zeros count towards the ten.
        const auto number64 = [](const std::string& word) {
            return word.size() > 10 ? std::numeric_limits<unsigned long long>::max() : std::stoull(word);
        };
        const unsigned long long random = number64(words[3]);
        const unsigned long long demon = number64(words[5]);
        const unsigned long long effect = number64(words[7]);
        if (random > std::numeric_limits<std::uint32_t>::max()) {
            throw RecordingError(number, "the random state " + quotedText(words[3]) + " is out of range");
        }
        if (demon > static_cast<unsigned long long>(kMaxRecordedId) ||
            effect > static_cast<unsigned long long>(kMaxRecordedId)) {
            throw RecordingError(number, "an id past " + std::to_string(kMaxRecordedId) + " in " + quoted(line));
        }
        return RecordedStart{static_cast<std::uint32_t>(random), static_cast<std::int32_t>(demon),
                             static_cast<std::int32_t>(effect)};
    }

    // Nothing of a game follows its end line.
    void refuseAfterEnd(int number) const {
        if (!recording_.games.empty() && recording_.games.back().end) {
            throw RecordingError(number, "game " + std::to_string(recording_.games.size()) +
                                             " has ended, yet more of it follows its end line");
        }
    }

    void takeEnd(const std::string& line, const std::vector<std::string>& words, int number) {
        const std::string expected = "expected a game's end (\"end N ENDING time T frames F keys K demons D\"), got ";
        // Looks for the ending before the count of words is known, hence the size test in the
        // lambda; `ending` is read only once `shaped` has ruled out the end of the list.
        const auto ending = std::find_if(std::begin(kEndings), std::end(kEndings),
                                         [&](GameEnding e) { return words.size() > 2 && words[2] == endingWord(e); });
        const bool shaped = words.size() == 11 && ending != std::end(kEndings) && words[3] == "time" &&
                            words[5] == "frames" && words[7] == "keys" && words[9] == "demons" &&
                            allOf(words[1], kDigits) && allOf(words[4], kDigits) && allOf(words[6], kDigits) &&
                            allOf(words[8], kDigits) && allOf(words[10], kDigits);
        if (!shaped) {
            throw RecordingError(number, expected + quoted(line));
        }
        if (recording_.games.empty() || recording_.games.back().frames.empty()) {
            throw RecordingError(number, "an end line before the game's first frame");
        }
        RecordedGame& game = recording_.games.back();
        const std::string current = std::to_string(recording_.games.size());
        if (words[1] != current) {
            throw RecordingError(number, "expected the end of game " + current + ", got " + quoted(line));
        }
        if (game.end) {
            throw RecordingError(number, "a second end line of game " + current);
        }
        // The lengths are tested before the values, so std::stoll gets at most seven digits here
        // and at most fifteen for the time below, and cannot overflow.
        if (words[4].size() > kTimeDigits || words[6].size() > kFramesDigits || words[8].size() > kCountDigits ||
            words[10].size() > kCountDigits || std::stoll(words[8]) > kMaxRecordedCount ||
            std::stoll(words[10]) > kMaxRecordedCount) {
            throw RecordingError(number, "a number out of range in " + quoted(line));
        }
        RecordedEnd end;
        end.ending = *ending;
        end.time = sf::microseconds(std::stoll(words[4]));
        const long long frames = std::stoll(words[6]);
        end.keys = static_cast<std::int32_t>(std::stoll(words[8]));
        end.demons = static_cast<std::int32_t>(std::stoll(words[10]));
        // The end line repeats what the frames say, which shows up frames lost or added: after
        // three frames, the last at 50000, it has to say "time 50000" and "frames 3".
        if (frames != static_cast<long long>(game.frames.size()) || end.time != game.frames.back().elapsed) {
            throw RecordingError(number, "the end line says " + words[6] + " frames to " + words[4] +
                                             " microseconds, but game " + current + " has " +
                                             std::to_string(game.frames.size()) + " frames to " +
                                             std::to_string(game.frames.back().elapsed.asMicroseconds()));
        }
        end.frames = static_cast<std::int32_t>(frames);
        game.end = end;
    }

    void takeCheck(const std::string& line, const std::vector<std::string>& words, int number) {
        if (words.size() != 2 || words[1].size() != kDigestDigits || !allOf(words[1], kHex)) {
            throw RecordingError(number, "expected a check (\"check\" and 16 hexadecimal digits), got " + quoted(line));
        }
        if (recording_.games.empty() || recording_.games.back().frames.empty()) {
            throw RecordingError(number, "a check before the game's first frame");
        }
        RecordedGame& game = recording_.games.back();
        // A check speaks for the frame just before it, counted from 1: after the third frame it is
        // stored with frame 3.
        const int frame = static_cast<int>(game.frames.size());
        if (!game.checks.empty() && game.checks.back().frame == frame) {
            throw RecordingError(number, "a second check of frame " + std::to_string(frame));
        }
        game.checks.push_back({frame, std::stoull(words[1], nullptr, 16)});
    }

    void takeFrame(const std::string& line, const std::vector<std::string>& words, int number) {
        if (words.size() != 2 || !allOf(words[0], kHex) || !allOf(words[1], kDigits)) {
            throw RecordingError(number, std::string("expected a frame (actions in hexadecimal and a time in "
                                                     "microseconds)") +
                                             (formatTwo() ? ", a check" : "") + " or " + gameLineExample("N") +
                                             ", got " + quoted(line));
        }
        if (recording_.games.empty()) {
            throw RecordingError(number, "a frame before the first \"game 1\" line");
        }
        // The length is tested first, so std::stoul sees at most 32 bits. A single bit outside
        // kRecordedActionBits refuses the frame.
        if (words[0].size() > 8 || (std::stoul(words[0], nullptr, 16) & ~kRecordedActionBits) != 0) {
            throw RecordingError(number, "unknown actions " + quotedText(words[0]));
        }
        // Fifteen digits, as kTimeDigits says for end lines and cut-off ones, stay far below the
        // limit of a 64-bit integer.
        if (words[1].size() > 15) {
            throw RecordingError(number, "the time " + quotedText(words[1]) + " is out of range");
        }
        const sf::Int64 time = std::stoll(words[1]);
        if (time < previousTime_) {
            throw RecordingError(number,
                                 "the game time goes back from " + std::to_string(previousTime_) + " to " + words[1]);
        }
        // Counted over all games: with a limit of 3 the fourth frame of the recording is refused,
        // whichever game it is in. The test comes before the frame is stored, so the list cannot
        // outgrow the limit.
        if (++frames_ > maxFrames_) {
            throw RecordingError(number,
                                 "more than " + std::to_string(maxFrames_) + " frames, more than a recording holds");
        }
        previousTime_ = time;
        RecordedFrame frame;
        frame.flags = static_cast<RecordedActions>(std::stoul(words[0], nullptr, 16));
        frame.elapsed = sf::microseconds(time);
        recording_.games.back().frames.push_back(frame);
    }

    Recording recording_;
    sf::Int64 previousTime_ = 0;
    std::size_t frames_ = 0;
    const std::size_t maxFrames_;
};

} // namespace

int playedGames(const Recording& recording) {
    const int games = static_cast<int>(recording.games.size());
    // The reader takes a game without frames only as the last one.
    return games > 0 && recording.games.back().frames.empty() ? games - 1 : games;
}

Recording parseRecording(const std::string& text, std::size_t maxFrames) {
    BoundedLineReader lines(std::string_view(text), kMaxRecordingLine);
    return RecordingReader(maxFrames).read(lines);
}

Recording readRecording(int fd) {
    BoundedLineReader lines(fd, kMaxRecordingLine);
    return RecordingReader(kMaxRecordedFrames).read(lines);
}

Recording readRecordingFile(const std::string& path) {
    // Opened outside the try block, since its own errors already name the path; it closes the
    // descriptor on every way out, exceptions included.
    const OutsideFile file(path);
    try {
        return readRecording(file.fd());
    } catch (const RecordingError&) {
        // Passed on unchanged, with the line number it was thrown with; other runtime errors get
        // the path put before them.
        throw;
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot read " + quotedText(path, kPathQuoteLength) + ": " + error.what());
    }
}

std::string frameLine(RecordedActions flags, sf::Time elapsed) {
    std::ostringstream line;
    // The switch back to std::dec matters, as the time would come out in hexadecimal too: flags
    // 0x1f at 20000 microseconds give "1f 20000".
    line << std::hex << flags << std::dec << ' ' << elapsed.asMicroseconds();
    return line.str();
}

std::string gameLine(int number, const RecordedStart& start) {
    // readStart() finds the three numbers by position, as the fourth, sixth and eighth word, so
    // neither words nor order may change here alone.
    return "game " + std::to_string(number) + " random " + std::to_string(start.random) + " demon-id " +
           std::to_string(start.nextDemonId) + " effect-id " + std::to_string(start.nextExplosionId);
}

std::string checkLine(std::uint64_t digest) {
    // sizeof kCheckWord is 6 with its terminating zero, whose byte pays for the space; 16 digits
    // and the line's own zero make 23 in all.
    char line[sizeof kCheckWord + kDigestDigits + 1];
    // The number is padded with zeros, since takeCheck() wants exactly 16 digits: a digest of 255
    // becomes "00000000000000ff".
    std::snprintf(line, sizeof line, "%s %016llx", kCheckWord, static_cast<unsigned long long>(digest));
    return line;
}

std::string endLine(int number, const RecordedEnd& end) {
    return std::string(kEndWord) + " " + std::to_string(number) + " " + endingWord(end.ending) + " time " +
           std::to_string(end.time.asMicroseconds()) + " frames " + std::to_string(end.frames) + " keys " +
           std::to_string(end.keys) + " demons " + std::to_string(end.demons);
}

RecordingWriter::RecordingWriter(const std::string& path, const std::string& gameVersion, std::size_t maxFrames)
    : path(path), maxFrames(maxFrames) {
    // Refused before a file exists, so nothing has to be cleaned up. A line break here would turn
    // the rest of the version into a line of its own, which the reader would take for a line of a
    // game.
    if (gameVersion.empty() || gameVersion.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("a recording names the game's version on one line");
    }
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
    // Other runs of the game leave a recording alone while it is written. Where the
    // file system keeps no locks, the clean-up spares the run by its age instead.
    if (markLive(fd_) == LiveMark::HeldElsewhere) {
        // Nothing of ours locks a file we have just made: another program holds it.
        removeCreatedFile(path, fd_);
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("cannot record to " + quotedText(path, kPathQuoteLength) +
                                 ": another program holds a lock on the new file");
    }
    // The format and the version go down in one write: a file never holds the one
    // without the other but when the disk fills.
    if (!writeLine(std::string(kMagic) + " " + std::to_string(kRecordingVersion) + "\n" + kVersionWord + " " +
                   gameVersion)) {
        // A file without even its first lines is no recording; it would only stand in
        // the way of the same command run again once the disk has room.
        removeCreatedFile(path, fd_);
        ::close(fd_);
        // The throw keeps the destructor from running, so the file is removed and closed here, and
        // in that order, as removeCreatedFile() takes the open descriptor.
        fd_ = -1;
        throw std::runtime_error(problem);
    }
}

RecordingWriter::~RecordingWriter() {
    // Reports nothing: a caller that must know whether all was written calls finish() first, after
    // which there is nothing left to close here.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RecordingWriter::finish() {
    // Calling it again, or after discard(), closes nothing and repeats the verdict.
    if (fd_ < 0) {
        return problem.empty();
    }
    // The last writes may fail only now, on a disk that filled or a file system that
    // writes late: then the end of the run is not in the file.
    const int closed = ::close(fd_);
    const int error = errno;
    // Given up even when close() failed: on Linux the descriptor is gone then too, and its number
    // may already belong to another file.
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

// `number` has to count up from 1 without gaps, and the game before needs a frame, or the reader
// refuses the file; both are up to the caller.
void RecordingWriter::beginGame(int number, const RecordedStart& start) {
    ++games_;
    writeLine(gameLine(number, start));
}

void RecordingWriter::frame(RecordedActions flags, sf::Time elapsed) {
    // The count stops once there is a problem. With maxFrames at 3 the fourth call sets `problem`,
    // and from then on writeLine() refuses every line, checks and the end line included.
    if (problem.empty() && ++frames_ > maxFrames) {
        problem = "the recording " + quotedText(path, kPathQuoteLength) + " is full (" + std::to_string(maxFrames) +
                  " frames)";
        return;
    }
    writeLine(frameLine(flags, elapsed));
}

void RecordingWriter::check(std::uint64_t digest) {
    writeLine(checkLine(digest));
}

// The reader compares `end` with the frames of the game, so its count and time must be those of
// the frames written.
void RecordingWriter::end(int number, const RecordedEnd& end) {
    writeLine(endLine(number, end));
}

bool RecordingWriter::writeLine(const std::string& text) {
    // After a failed write the file may end in half a line; anything written behind it would run
    // into that line and spoil the recording.
    if (!problem.empty()) {
        return false;
    }
    // One write per line, so the file never holds half a line but at its very end.
    const std::string line = text + '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd_, line.data() + done, line.size() - done);
        // A write that returns 0 sets no errno; it is reported as a full disk and ends the loop,
        // which would otherwise never get further.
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
