// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded run: for every frame of every game, what the frame took from outside,
// and now and then a digest of the game's state to check a replay against.
// `ostravel --record FILE` writes it as it plays; `ostravel-replay FILE OUTDIR` plays
// it back and `ostravel --watch FILE` shows it. The world and the demons come from the
// run's one random sequence, so the held actions and the game time of each frame are
// enough to replay the run frame for frame. The file is text, one line each:
//
//   ostravel-recording 2      the format's version; always the first line
//   version ostravel 1.0.0    the game that recorded it, as `ostravel --version` says
//   game 1 random 1 demon-id 1 effect-id 1
//                             a game begins, and where the run stood as it began
//   60 16683                  one frame: the held actions, then the game time
//   check 9e3779b97f4a7c15    the digest of the game's state after the frame above
//   end 1 lost time 16683 frames 1 keys 0 demons 0
//                             how a game ended, after its last frame and check
//
// Games are numbered from 1 without gaps. A game line holds the state of the run's
// random sequence and the ids the next demon and the next hit effect get (whole
// numbers, 0 to 4294967295 and 0 to 1000000000), which is all a game takes from the
// games before it: any game can be started from its line alone.
//
// A frame line holds the ActionFlags in hexadecimal (20 left, 40 right, 80 up,
// 100 down, 200 fire, 400 water, 800 give up, 1000 stone, or'ed together; 0 for
// nothing) and the game time handed to the enemy manager, in whole microseconds since
// the game was set up, never less than the frame before's. Frames count from 1 in
// each game. The end cards take nothing from outside and are not recorded.
//
// A check line follows every 60th frame of a game and its last frame (won, lost or
// the window closed); it holds 16 hexadecimal digits, the 64-bit digest of everything
// the game's next frames depend on (gameDigest), as it stood after the frame line
// above it. At most one check follows a frame, and none comes before a game's first
// frame. A replay computes the same digest at the same frame and stops where the two
// differ.
//
// An end line follows the last frame of a game (and that frame's check) once the game
// is over: its number; how it ended, `won`, `lost`, `gave-up` (the player gave up) or
// `closed` (the window closed or the game quit while it was played); the game time of
// its last frame in microseconds and its number of frames, as the frame lines say; the
// keys the hero took and the demons fire and water destroyed in it. Nothing of the
// game follows it. Recordings of Ostravel 1.0.0 (format 2 too) have no end lines, nor
// has a game the writer was cut off in: their endings are unknown.
//
// Format 1, which earlier versions wrote, has no version line, no check lines and a
// bare "game N" line; its games can only be reached by playing the ones before them.
// The reader reads both.
//
// Every line is written whole and handed to the system as soon as its frame has
// consumed it, so a run that is killed leaves a file whose last line may be cut
// short; the reader drops such an unfinished last line when it could be the start of
// a line the writer writes (or is only the zeros a power cut can leave) and replays
// up to the last complete frame. A game the writer began always has a frame before
// the next game begins.
//
// Recordings are shared between players, so the reader takes any file as hostile: it
// reads line by line, refuses a line longer than kMaxRecordingLine and a recording of
// more than kMaxRecordedFrames frames (and so of more checks), and never takes more
// memory than that.
#include <SFML/System/Time.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Torv {

// The format this program writes, and the newest it reads.
constexpr int kRecordingVersion = 2;

// A check follows every this many frames of a game, and its last.
constexpr int kFramesBetweenChecks = 60;

// The longest line a recording may hold; the writer's lines are far shorter.
constexpr std::size_t kMaxRecordingLine = 256;
// The most frames a recording holds in all its games together: ten hours of play at
// 60 frames a second. The writer stops there, and the reader refuses more.
constexpr std::size_t kMaxRecordedFrames = 10 * 60 * 60 * 60;

// The held actions are the game's ActionFlags bits as they are; the format only knows
// which bits exist, so that a line with any other bit is refused.
using RecordedActions = std::uint32_t;
constexpr RecordedActions kRecordedActionBits = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000;

struct RecordedFrame {
    RecordedActions flags = 0;
    sf::Time elapsed;
};

// Where the run stood as a game began (format 2).
struct RecordedStart {
    std::uint32_t random = 1;
    std::int32_t nextDemonId = 1;
    std::int32_t nextExplosionId = 1;
};
// The largest id a game line may name: a run that goes on from there never counts an
// id past what it can hold.
constexpr std::int32_t kMaxRecordedId = 1000000000;

// The digest of the game's state after its frame `frame` (from 1).
struct RecordedCheck {
    int frame = 0;
    std::uint64_t digest = 0;
};

// How a game ended, as its end line says.
enum class GameEnding { Won, Lost, GaveUp, Closed };
// The word of an ending in an end line: "won", "lost", "gave-up", "closed".
const char* endingWord(GameEnding ending);

// The most keys and demons an end line may count; a game holds far fewer.
constexpr std::int32_t kMaxRecordedCount = 1000000;

struct RecordedEnd {
    GameEnding ending = GameEnding::Closed;
    // The game time of the last frame, and the frames.
    sf::Time time;
    std::int32_t frames = 0;
    std::int32_t keys = 0;
    std::int32_t demons = 0;

    bool operator==(const RecordedEnd& other) const {
        return ending == other.ending && time == other.time && frames == other.frames && keys == other.keys &&
               demons == other.demons;
    }
};

struct RecordedGame {
    // Set in format 2, where the game can be started without the games before it.
    std::optional<RecordedStart> start;
    std::vector<RecordedFrame> frames;
    // By frame, each frame at most once.
    std::vector<RecordedCheck> checks;
    // Set where the recording says how the game ended.
    std::optional<RecordedEnd> end;
};

struct Recording {
    int format = kRecordingVersion;
    // The game that recorded it ("ostravel 1.0.0"); empty in format 1, which did not say.
    std::string version;
    // games[0] is game 1.
    std::vector<RecordedGame> games;
};

// The games of `recording` that were played: all but a last one without a frame (a run
// that ended as that game began). A recording of none holds nothing to play or watch.
int playedGames(const Recording& recording);

// A recording the reader cannot use; the message names the line.
class RecordingError : public std::runtime_error {
public:
    RecordingError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line(line) {}
    int line;
};

// Whether `text` starts like a recording (as opposed to a replay script).
bool looksLikeRecording(const std::string& text);

// Reads a whole recording; throws RecordingError at the first malformed line, or for
// a recording of a newer format than this program reads, or of more than `maxFrames`.
Recording parseRecording(const std::string& text, std::size_t maxFrames = kMaxRecordedFrames);
// The same from an open file, read from where it stands; throws std::runtime_error
// when the system cannot read it.
Recording readRecording(int fd);
// The same from a file: throws RecordingError for a malformed line, and
// std::runtime_error ("cannot read NAME: the reason") for a file that cannot be read
// or is not a regular file (a folder, a named pipe, a device).
Recording readRecordingFile(const std::string& path);

// The text of one frame's line, without its end.
std::string frameLine(RecordedActions flags, sf::Time elapsed);
// The text of a game's line, and of a check's, without their ends.
std::string gameLine(int number, const RecordedStart& start);
std::string checkLine(std::uint64_t digest);
std::string endLine(int number, const RecordedEnd& end);

// Writes a recording to a new file, line by line as the run plays.
class RecordingWriter {
public:
    // Creates `path`, which must not exist yet: nothing is ever overwritten, and no
    // link is followed, and writes the format and `gameVersion` ("ostravel 1.0.0")
    // into it. While the writer has it open, the file is marked as being written
    // (live_file.h), so that no other run of the game deletes it. Throws
    // std::runtime_error with the reason in plain words when it cannot; a file it
    // created but could not write its first lines into is removed.
    RecordingWriter(const std::string& path, const std::string& gameVersion,
                    std::size_t maxFrames = kMaxRecordedFrames);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // A line that cannot be written (a full disk), or a frame past `maxFrames`, ends
    // the recording, not the game: `problem` then says why
    // and nothing more is written.
    void beginGame(int number, const RecordedStart& start);
    void frame(RecordedActions flags, sf::Time elapsed);
    // The digest of the game's state after the frame just written.
    void check(std::uint64_t digest);
    // How game `number` ended, after its last frame and check.
    void end(int number, const RecordedEnd& end);
    // Closes the file at the end of the run; false, with `problem` saying why, when the
    // recording is not whole (closing it is where a file system may fail at last).
    bool finish();
    // Deletes the file again, if its name still holds it: for a run that failed
    // before it began, so the same command may run again.
    void discard();

    // The games begun so far.
    int games() const { return games_; }

    const std::string path;
    const std::size_t maxFrames;
    std::string problem;

private:
    bool writeLine(const std::string& line);

    int fd_ = -1;
    std::size_t frames_ = 0;
    int games_ = 0;
};

} // namespace Torv
