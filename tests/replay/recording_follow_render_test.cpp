// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Following a recording, by the replay tool and by the viewer's model alike. A real run
// of three games is recorded; changed in one thing in the middle of its second game,
// both stop at the next check with the same one line naming the game and the frame
// (and both versions when another version made it), status 1; unchanged, or with only
// its version line changed, it replays with status 0. Any game can be started from its
// own line and plays as it did after the games before it. A recording of the format
// earlier versions wrote, kept with the states it reached then, still reaches them.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "game/action_flags.h"
#include "game/game_version.h"
#include "game/run_counters.h"
#include "game/state_line.h"
#include "platform/quoted_text.h"
#include "recording/recording.h"
#include "replay/recording_driver.h"
#include "replay/recording_follower.h"
#include "script/replay_script.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "viewer/watched_run.h"
#include "window/game_window.h"
#include "window/lighting_shader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace {

using namespace Torv;
namespace support = Torv::Test;
using namespace std::chrono_literals;

// Walks, casts and gives up twice: three games, the last ended by closing the window
// when the script runs out. A card takes a frame of the script each of its frames.
const char kScript[] = "hold 100 down\nhold 60 left\nhold 40 down right\nhold 1 giveup\nwait 330\n"
                       "hold 60 right\nhold 60 left fire\nhold 60 right\nhold 60 left water\nwait 120\nhold 1 giveup\n"
                       "wait 330\nhold 120 right\nhold 80 down stone\n";

std::string textOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

// What the replay tool itself said on its standard error, without what the graphics
// library says there of the display.
std::string toolSaid(const std::string& err) {
    std::string said;
    for (const std::string& line : support::linesOf(err)) {
        if (line.rfind("ostravel-replay: ", 0) == 0) {
            said += line + '\n';
        }
    }
    return said;
}

// Notes the demons of every frame of every game as the run is recorded.
class CountingRecorder : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    void beginFrame(Game& game, int number) override {
        RecordingDriver::beginFrame(game, number);
        demons[{number, game.frames}] = game.enemies.demons.size();
    }
    std::map<std::pair<int, int>, std::size_t> demons;
};

// Where a follower stopped: the game and frame, and what it said; nothing if it did not.
struct Parting {
    int game = 0;
    int frame = 0;
    std::string what;
    bool operator==(const Parting& other) const {
        return game == other.game && frame == other.frame && what == other.what;
    }
};

class RecordingFollow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shared_ = new Shared{};
        Shared& w = *shared_;
        w.path = w.dir.path() + "/three-games.rec";
        Random random;
        ScriptDriver script(w.window, parseScript(kScript), w.dir.path(), w.out);
        RecordingWriter writer(w.path, versionText());
        CountingRecorder recorder(script, &writer);
        playGames(w.window, GameServices{w.textures, w.sounds, w.texts, &w.shader, random}, recorder);
        w.demons = recorder.demons;
        w.text = support::readText(w.path);
    }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }

    void SetUp() override {
        const Recording recording = parseRecording(shared_->text);
        ASSERT_EQ(recording.games.size(), 3u) << "the script should give up twice; it played:\n" << shared_->out.str();
        ASSERT_GT(recording.games[1].frames.size(), 300u) << "game 2 ended before its middle";
    }

    // The lines of game `game` in `lines`: its game line, and its frames' lines by frame.
    struct GameLines {
        std::size_t gameLine = 0;
        std::vector<std::size_t> frames; // frames[f - 1] is the line of frame f
        std::vector<std::size_t> checks;
        std::size_t endLine = 0; // 0: none
    };
    static GameLines linesOfGame(const std::vector<std::string>& lines, int game) {
        GameLines found;
        int number = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("game ", 0) == 0) {
                ++number;
                if (number == game) {
                    found.gameLine = i;
                }
            } else if (number == game && lines[i].rfind("end ", 0) == 0) {
                found.endLine = i;
            } else if (number == game) {
                (lines[i].rfind("check ", 0) == 0 ? found.checks : found.frames).push_back(i);
            }
        }
        return found;
    }

    // The replay tool on `text`, from `game` on, with the state every 10 frames.
    support::ProgramRun replayTool(const std::string& text, int game = 1) {
        const std::string path = scratch.path() + "/run.rec";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return support::runProgram(support::binDir() + "/ostravel-replay",
                                   {"--game", std::to_string(game), "--state-every", "10", path, scratch.path()}, {},
                                   scratch.path() + "/out.txt", 300s);
    }
    std::string toolParting(const ReplayMismatch& mismatch) const {
        return "ostravel-replay: " + partingLine(quotedText(scratch.path() + "/run.rec", kPathQuoteLength), mismatch) +
               "\n";
    }

    // The viewer's model through every game from `first` on, each played to its end
    // and the next one started as the viewer starts it; `states` gets the state of
    // every 10th frame and of each game's last.
    static std::optional<Parting> followInModel(const Recording& recording, int first = 1,
                                                std::vector<std::string>* states = nullptr) {
        Shared& w = *shared_;
        Random random;
        // Where a new run of the game starts, for a recording that does not say.
        RunCounters{}.restore(random);
        WatchedRun run(recording, GameServices{w.textures, w.sounds, w.texts, &w.shader, random});
        try {
            for (int game = first; game <= run.games(); ++game) {
                if (game == first && !run.startsAlone(game)) {
                    for (int before = 1; before < game; ++before) {
                        run.startGame(before);
                        run.runToEnd();
                    }
                }
                run.startGame(game);
                while (run.game().frames < run.lastFrame() && !run.game().over()) {
                    run.step(nullptr);
                    const int frame = run.game().frames;
                    if (states && (frame % 10 == 0 || frame == run.lastFrame() || run.game().over())) {
                        states->push_back(stateLine(run.game(), game));
                    }
                }
            }
        } catch (const ReplayMismatch& mismatch) {
            return Parting{mismatch.game, mismatch.frame, mismatch.what()};
        }
        return std::nullopt;
    }

    struct Shared {
        GameWindow window{embeddedResources(), WindowUse::Tool};
        TextStore texts;
        LightingShader shader;
        TextureStore textures;
        SoundStore sounds;
        support::TempDir dir;
        std::ostringstream out;
        std::string path;
        std::string text;
        std::map<std::pair<int, int>, std::size_t> demons;
        Shared() {
            window.light(shader, texts);
            sounds.silenced = true;
        }
    };
    static Shared* shared_;
    support::TempDir scratch;
};

RecordingFollow::Shared* RecordingFollow::shared_ = nullptr;

TEST_F(RecordingFollow, AnUnchangedRecordingReplaysToItsEnd) {
    const support::ProgramRun tool = replayTool(shared_->text);
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(toolSaid(tool.err), "");
    std::vector<std::string> states;
    EXPECT_EQ(followInModel(parseRecording(shared_->text), 1, &states), std::nullopt);
    // The tool and the model reach the same states on the way.
    EXPECT_EQ(support::linesOf(tool.out), states);
}

TEST_F(RecordingFollow, OneThingChangedIsCaughtAtTheNextCheck) {
    const std::vector<std::string> lines = support::linesOf(shared_->text);
    const GameLines game2 = linesOfGame(lines, 2);
    // In the middle of game 2, while the hero walks right.
    const std::size_t walking = 75;
    // A frame where a demon was born, past the middle.
    std::size_t born = game2.frames.size() / 2;
    while (shared_->demons.at({2, static_cast<int>(born)}) <= shared_->demons.at({2, static_cast<int>(born) - 1})) {
        ++born;
    }
    const auto lineOf = [&](std::size_t frame) { return game2.frames[frame - 1]; };
    const auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::string actions, time;
        in >> actions >> time;
        return std::make_pair(actions, time);
    };

    struct Case {
        const char* change;
        std::size_t frame; // the first frame of game 2 it may show in
        std::function<void(std::vector<std::string>&)> apply;
        std::string recordedBy; // the version the changed recording names
    };
    const std::vector<Case> cases = {
        {"an action bit", walking,
         [&](std::vector<std::string>& l) {
             const auto [actions, time] = words(l[lineOf(walking)]);
             l[lineOf(walking)] =
                 frameLine(std::stoul(actions, nullptr, 16) ^ Action::MoveRight, sf::microseconds(std::stoll(time)));
         },
         versionText()},
        {"a time", born,
         [&](std::vector<std::string>& l) {
             // The frame takes the time of the frame before: the demon is born a frame later.
             const std::string before = words(l[lineOf(born - 1)]).second;
             l[lineOf(born)] = words(l[lineOf(born)]).first + " " + before;
         },
         versionText()},
        {"a frame removed", walking,
         [&](std::vector<std::string>& l) {
             // With it the end line, which would no longer agree with the frames.
             l.erase(l.begin() + static_cast<long>(game2.endLine));
             l.erase(l.begin() + static_cast<long>(lineOf(walking)));
         },
         versionText()},
        {"a check line altered", 3 * kFramesBetweenChecks,
         [&](std::vector<std::string>& l) {
             std::string& check = l[game2.checks[2]];
             check.back() = check.back() == '0' ? '1' : '0';
         },
         versionText()},
        {"where the game began", 1,
         [&](std::vector<std::string>& l) {
             l[game2.gameLine] = std::regex_replace(l[game2.gameLine], std::regex(" random ([0-9]+)"), " random 7");
         },
         versionText()},
        {"the version line, and an action bit", walking,
         [&](std::vector<std::string>& l) {
             l[1] = "version ostravel 0.0.1";
             const auto [actions, time] = words(l[lineOf(walking)]);
             l[lineOf(walking)] =
                 frameLine(std::stoul(actions, nullptr, 16) ^ Action::MoveRight, sf::microseconds(std::stoll(time)));
         },
         "ostravel 0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::vector<std::string> changed = lines;
        c.apply(changed);
        const std::string text = textOf(changed);
        const Recording recording = parseRecording(text);
        // The next check in the changed recording at or past the change.
        int expected = 0;
        for (const RecordedCheck& check : recording.games[1].checks) {
            if (check.frame >= static_cast<int>(c.frame)) {
                expected = check.frame;
                break;
            }
        }
        ASSERT_GT(expected, 0);
        std::string says = "game 2 parts from the recording at frame " + std::to_string(expected) +
                           ", where its state is not the one recorded";
        if (c.recordedBy != versionText()) {
            says += " (recorded by " + c.recordedBy + ", played by " + versionText() + ")";
        }

        const std::optional<Parting> model = followInModel(recording);
        ASSERT_TRUE(model) << "the viewer's model followed it to the end";
        EXPECT_EQ(*model, (Parting{2, expected, says}));
        // Reached at once, without the games before it, game 2 parts at the same frame.
        EXPECT_EQ(followInModel(recording, 2), model);

        const support::ProgramRun tool = replayTool(text);
        EXPECT_EQ(tool.status, 1) << tool.err;
        EXPECT_EQ(toolSaid(tool.err), toolParting(ReplayMismatch(model->game, model->frame, model->what)));
        // The tool printed the states up to where it stopped, and no further.
        const std::string last = support::lastLine(tool.out);
        ASSERT_EQ(last.rfind("state game=2 frame=", 0), 0u) << tool.out;
        const int lastFrame = std::stoi(last.substr(sizeof "state game=2 frame=" - 1));
        EXPECT_TRUE(lastFrame <= expected && lastFrame > expected - 10) << last;
    }

    // Only the version line changed: the game follows the recording all the same.
    std::vector<std::string> otherVersion = lines;
    otherVersion[1] = "version ostravel 0.0.1";
    const support::ProgramRun tool = replayTool(textOf(otherVersion));
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(toolSaid(tool.err), "");
    EXPECT_EQ(followInModel(parseRecording(textOf(otherVersion))), std::nullopt);
}

TEST_F(RecordingFollow, EachGameSaysHowItEndedAndAChangedEndIsCaughtAtItsLastFrame) {
    const Recording recording = parseRecording(shared_->text);
    const std::vector<GameEnding> endings = {GameEnding::GaveUp, GameEnding::GaveUp, GameEnding::Closed};
    for (std::size_t game = 0; game < endings.size(); ++game) {
        ASSERT_TRUE(recording.games[game].end) << game + 1;
        EXPECT_EQ(endingWord(recording.games[game].end->ending), std::string(endingWord(endings[game])));
        EXPECT_EQ(recording.games[game].end->frames, static_cast<int>(recording.games[game].frames.size()));
    }

    const std::vector<std::string> lines = support::linesOf(shared_->text);
    const GameLines game2 = linesOfGame(lines, 2);
    ASSERT_GT(game2.endLine, 0u);
    const RecordedEnd& end = *recording.games[1].end;
    std::vector<std::string> changed = lines;
    RecordedEnd more = end;
    ++more.demons;
    changed[game2.endLine] = endLine(2, more);
    const int last = end.frames;
    const std::string says = "game 2 ends gave-up with " + std::to_string(end.keys) + " keys and " +
                             std::to_string(end.demons) + " demons destroyed, but the recording says gave-up with " +
                             std::to_string(end.keys) + " and " + std::to_string(more.demons);
    const std::optional<Parting> model = followInModel(parseRecording(textOf(changed)));
    EXPECT_EQ(model, (Parting{2, last, says}));
    const support::ProgramRun tool = replayTool(textOf(changed));
    EXPECT_EQ(tool.status, 1) << tool.err;
    EXPECT_EQ(toolSaid(tool.err), toolParting(ReplayMismatch(2, last, says)));
}

TEST_F(RecordingFollow, AnyGameStartsFromItsLineAsItPlayedAfterTheOnesBefore) {
    const support::ProgramRun whole = replayTool(shared_->text);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const Recording recording = parseRecording(shared_->text);
    for (int game : {2, 3}) {
        SCOPED_TRACE("from game " + std::to_string(game));
        // What the whole replay printed of this game and the ones after it.
        std::vector<std::string> expected;
        for (const std::string& line : support::linesOf(whole.out)) {
            if (std::stoi(line.substr(sizeof "state game=" - 1)) >= game) {
                expected.push_back(line);
            }
        }
        ASSERT_FALSE(expected.empty());
        const support::ProgramRun from = replayTool(shared_->text, game);
        EXPECT_EQ(from.status, 0) << from.err;
        EXPECT_EQ(support::linesOf(from.out), expected);
        std::vector<std::string> model;
        EXPECT_EQ(followInModel(recording, game, &model), std::nullopt);
        EXPECT_EQ(model, expected);
    }
}

TEST_F(RecordingFollow, ARecordingOfTheFormerFormatReachesTheStatesItReachedThen) {
    const std::string data = support::sourceDir() + "/tests/replay/data/three-games-format-1";
    const std::string text = support::readText(data + ".rec");
    const std::vector<std::string> then = support::linesOf(support::readText(data + ".states"));
    ASSERT_EQ(text.rfind("ostravel-recording 1\n", 0), 0u);
    ASSERT_EQ(then.size(), 43u);

    // The tool prints every 10 frames here, where the states were kept every 30.
    const auto every30 = [](const std::vector<std::string>& states) {
        std::vector<std::string> kept;
        for (const std::string& line : states) {
            std::istringstream in(line);
            std::string state, game, frame;
            in >> state >> game >> frame;
            const int number = std::stoi(frame.substr(frame.find('=') + 1));
            if (number % 30 == 0 || line.find(" lost=1 ") != std::string::npos || (&line == &states.back())) {
                kept.push_back(line);
            }
        }
        return kept;
    };
    const support::ProgramRun tool = replayTool(text);
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_EQ(every30(support::linesOf(tool.out)), then);

    const Recording recording = parseRecording(text);
    std::vector<std::string> model;
    EXPECT_EQ(followInModel(recording, 1, &model), std::nullopt);
    EXPECT_EQ(every30(model), then);

    // Game 3 alone: the games before it are played first, unseen.
    std::vector<std::string> game3;
    for (const std::string& line : then) {
        if (line.rfind("state game=3 ", 0) == 0) {
            game3.push_back(line);
        }
    }
    const support::ProgramRun from3 = replayTool(text, 3);
    EXPECT_EQ(from3.status, 0) << from3.err;
    EXPECT_EQ(every30(support::linesOf(from3.out)), game3);
}

} // namespace
