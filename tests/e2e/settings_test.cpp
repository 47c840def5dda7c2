// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file with the real game: keys of a player's own walk the hero, a change
// made on the options card (and the window's size) is in the file after quitting and
// in force at the next start, a player's own lines stay as they were written, and a
// hostile file starts the game all the same, with one warning line, and is moved aside
// rather than written over.
#include "support/game_screen.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The held actions of every frame of a recording, in order. A frame line is the held
// actions in hexadecimal and the time; the others (the format, the version, the games'
// starts, the checks) are words first.
std::vector<unsigned> recordedFlags(const std::string& recording) {
    std::istringstream in(recording);
    std::vector<unsigned> flags;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string held, time, more;
        // Exactly two fields make a frame line: the third read has to fail, so a line of three or
        // more words is skipped, as is a line of one. The digit checks then sort out two-word
        // lines that hold other text, and they keep std::stoul from throwing on a word that is no
        // number.
        if (fields >> held >> time && !(fields >> more) &&
            held.find_first_not_of("0123456789abcdef") == std::string::npos &&
            time.find_first_not_of("0123456789") == std::string::npos) {
            // Base 16, so a line "80 16" gives 0x80, not eighty; the time is checked but not kept.
            flags.push_back(static_cast<unsigned>(std::stoul(held, nullptr, 16)));
        }
    }
    return flags;
}

// The lines of the game's standard error that it wrote itself.
std::vector<std::string> gameLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 can match only at the start of the line, so a library's line that
        // merely mentions the prefix further on is left out.
        if (line.rfind("ostravel: ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

void hold(const std::string& key, std::chrono::milliseconds time) {
    support::keyDown(key);
    support::sleepFor(time);
    support::keyUp(key);
}

// The config folder belongs to the fixture, not to one run of the game, so a second start in the
// same test reads what the first one wrote, while another test begins with an empty folder.
class Settings : public ::testing::Test {
protected:
    std::string settingsFile() const { return config.path() + "/ostravel/settings.ini"; }
    void writeSettings(const std::string& text) {
        // The unnamed stream closes at the end of its statement, so the file is complete before
        // the game is started. Text already in the file is replaced.
        fs::create_directories(config.path() + "/ostravel");
        std::ofstream(settingsFile()) << text;
    }
    // With play the title card is passed and the game is on; without it the call returns with the
    // title card still up. A failed ASSERT leaves only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE. End the running game with endsWell() before starting another: the
    // new process is made before the old object is let go, and both use the same output file.
    void start(const std::vector<std::string>& args, bool play = true) {
        game = std::make_unique<support::ProgramWithOutput>(
            support::binDir() + "/ostravel", args,
            std::map<std::string, std::string>{{"TMPDIR", tmp.path()}, {"XDG_CONFIG_HOME", config.path()}},
            scratch.path() + "/game.txt");
        const auto found = x.waitForWindow("Ostravel", 30s);
        ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << err();
        window = *found;
        if (play) {
            ASSERT_TRUE(support::passTitle(x, window)) << err();
        } else {
            ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 30s)) << err();
        }
    }
    void endsWell() {
        const auto status = game->process().waitExit(20s);
        ASSERT_TRUE(status) << "the game did not end; stderr:\n" << err();
        EXPECT_EQ(*status, 0) << err();
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
    }
    std::string err() { return game->process().stderrText(); }
    std::string recordPath() const { return scratch.path() + "/run.rec"; }

    // Members are destroyed in reverse order, so the game object goes before the folders its
    // process uses.
    support::TempDir tmp, scratch, config;
    support::X11Session& x = support::sharedSession();
    std::unique_ptr<support::ProgramWithOutput> game;
    support::Window window = 0;
};

TEST_F(Settings, AnAzertyPlayersZAndQWalk) {
    writeSettings("# AZERTY\nkey.walk_up = Z\nkey.walk_left = Q\n");
    ASSERT_NO_FATAL_FAILURE(start({"--record", recordPath()}));
    hold("a", 400ms); // no longer a key of the game
    hold("z", 400ms);
    hold("q", 400ms);
    support::tapKey("Escape");
    ASSERT_NO_FATAL_FAILURE(endsWell());
    EXPECT_TRUE(gameLines(err()).empty()) << err();

    const std::vector<unsigned> flags = recordedFlags(support::readText(recordPath()));
    std::vector<unsigned> held; // each run of the same held actions once
    for (const unsigned f : flags) {
        // Idle frames are dropped and repeats of the last kept value are folded: 0, 80, 80, 0, 20,
        // 20 becomes 80, 20. The comparison below is exact, so an action from A would show up as
        // an extra value in front.
        if (f != 0 && (held.empty() || held.back() != f)) {
            held.push_back(f);
        }
    }
    EXPECT_EQ(held, (std::vector<unsigned>{0x80, 0x20})) << "walk up (80) with Z, then left (20) with Q, and A idle";
}

TEST_F(Settings, AChangeOnTheOptionsCardIsKeptAndInForceAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(start({"--print-state"}));
    support::tapKey("p");
    // The first text on standard output is taken as the sign that the pause card is up. The keys
    // that follow are meant for that card, so they must not be sent sooner.
    ASSERT_TRUE(support::waitUntil([&] { return !game->stdoutText().empty(); }, 20s)) << "the game did not pause";
    // To the options; the music one step down; fire on K.
    for (const char* key : {"Down", "Return", "Left"}) {
        support::tapKey(key);
    }
    // The fire row lies eleven rows below the music row, where the Left above was pressed. A row
    // added or removed between them changes this count, and Return and K would then rebind
    // something else.
    for (int row = 0; row < 11; ++row) {
        support::tapKey("Down");
    }
    support::tapKey("Return");
    support::tapKey("k");
    x.resize(window, 800, 500);
    ASSERT_TRUE(support::waitUntil([&] { return x.grabWindow(window).getSize() == sf::Vector2u(800, 500); }, 10s));
    // Back from the options to the pause card, and quit from there.
    support::tapKey("Escape");
    support::tapKey("Escape");
    ASSERT_NO_FATAL_FAILURE(endsWell());
    EXPECT_TRUE(gameLines(err()).empty()) << err();

    // Read only after the game has ended, since the window's size is expected in it too. The
    // newlines around the wanted text make whole lines match, so "music_volume = 90" is not found
    // in "music_volume = 900". The water key and the sound volume were not touched: they show that
    // unchanged settings are written out as well.
    const std::string kept = support::readText(settingsFile());
    for (const char* line : {"\nmusic_volume = 90\n", "\nkey.fire = K\n", "\nwindow_width = 800\n",
                             "\nwindow_height = 500\n", "\nkey.water = F\n", "\nsound_volume = 100\n"}) {
        EXPECT_NE(kept.find(line), std::string::npos) << line << " is not in the file:\n" << kept;
    }

    // The next start opens at that size, and K casts fire.
    ASSERT_NO_FATAL_FAILURE(start({"--record", recordPath()}));
    EXPECT_EQ(x.grabWindow(window).getSize(), sf::Vector2u(800, 500));
    hold("k", 300ms);
    support::tapKey("Escape");
    ASSERT_NO_FATAL_FAILURE(endsWell());
    const std::vector<unsigned> flags = recordedFlags(support::readText(recordPath()));
    // The whole value is compared, so at least one frame must hold fire (200) and nothing else.
    EXPECT_NE(std::find(flags.begin(), flags.end(), 0x200u), flags.end()) << "K did not cast fire";
}

// Binary mode and stream iterators keep NUL bytes and line ends as they are; a file that cannot be
// opened gives an empty string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Settings, APlayersOwnLinesStayWordForWordWhenMMutes) {
    const std::string written = "# ZQSD for my keyboard\n"
                                "key.walk_up = Z\n"
                                "key.walk_left = Q\n"
                                "key.walk_down = S\n"
                                "key.walk_right = D\n"
                                "wizard_hat = pointed\n"
                                "# " +
                                std::string(298, 'l') + "\n";
    writeSettings(written);
    ASSERT_NO_FATAL_FAILURE(start({}, false));
    support::tapKey("m");
    // Waiting for the file to change while the game is still running shows that M writes at once,
    // not only on quitting.
    ASSERT_TRUE(support::waitUntil([&] { return bytesOf(settingsFile()) != written; }, 10s)) << err();
    x.requestClose(window);
    ASSERT_NO_FATAL_FAILURE(endsWell());
    EXPECT_EQ(bytesOf(settingsFile()), written + "muted = true\n");
    EXPECT_EQ(gameLines(err()), (std::vector<std::string>{"ostravel: " + settingsFile() +
                                                          ": line 6: there is no setting 'wizard_hat'; this line "
                                                          "is ignored"}));
    // The library's words on vertical sync are the game's to say, and only when asked.
    EXPECT_EQ(err().find("vertical sync"), std::string::npos) << err();
}

TEST_F(Settings, ABinaryFileIsMovedAsideByteForByteBeforeTheGameWritesItsOwn) {
    std::string junk;
    // The seed is fixed and the standard defines this generator's sequence, so the junk is the
    // same on each run.
    std::mt19937 random(5);
    for (int i = 0; i < 4096; ++i) {
        junk += static_cast<char>(random() & 0xff);
    }
    // Makes sure of at least one NUL byte, whatever the generator gave.
    junk += '\0';
    writeSettings(junk);
    ASSERT_EQ(bytesOf(settingsFile()), junk);
    ASSERT_NO_FATAL_FAILURE(start({}, false));
    support::tapKey("m");
    const std::string aside = settingsFile() + ".unreadable";
    // The old file leaves its path when it is moved aside, so both names exist together only once
    // the game has written its own file.
    ASSERT_TRUE(support::waitUntil([&] { return fs::exists(aside) && fs::exists(settingsFile()); }, 10s)) << err();
    x.requestClose(window);
    ASSERT_NO_FATAL_FAILURE(endsWell());
    EXPECT_EQ(bytesOf(aside), junk);
    EXPECT_NE(bytesOf(settingsFile()).find("\nmuted = true\n"), std::string::npos) << bytesOf(settingsFile());
    const std::vector<std::string> lines = gameLines(err());
    // The first line is the warning from reading the file at the start, the second tells where it
    // was moved. The size is asserted first because lines[1] is read next.
    ASSERT_EQ(lines.size(), 2u) << err();
    EXPECT_EQ(lines[1], "ostravel: the settings file the game could not read is kept as " + aside);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique. make is handed a path where nothing exists yet, in a folder that does.
struct Hostile {
    std::string name;
    std::function<void(const std::string& path)> make;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside Hostile; without it, a
// failing case would be shown as raw bytes.
void PrintTo(const Hostile& c, std::ostream* out) {
    *out << c.name;
}

class HostileSettings : public Settings, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileSettings, StartTheGameWithOneWarningLine) {
    // Only the folder is made here: the cases using O_EXCL, mkfifo and mkdir fail if the settings
    // path itself already exists.
    fs::create_directories(config.path() + "/ostravel");
    GetParam().make(settingsFile());
    ASSERT_NO_FATAL_FAILURE(start({}, false));
    // No key is pressed before closing, so no setting is changed and the warning from reading
    // stays the only line; after M on a binary file there are two.
    x.requestClose(window);
    ASSERT_NO_FATAL_FAILURE(endsWell());
    const std::vector<std::string> lines = gameLines(err());
    ASSERT_EQ(lines.size(), 1u) << err();
    // Two openings are accepted: one names the file and what is wrong in it, the other says that
    // it could not be read at all.
    EXPECT_EQ(lines[0].find("ostravel: " + settingsFile()) == 0 ||
                  lines[0].find("ostravel: cannot read " + settingsFile()) == 0,
              true)
        << lines[0];
}

// The pipe has no writer, so a plain blocking open for reading would hang, and start() would fail
// waiting for the window or the title card.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, HostileSettings,
    ::testing::Values(
        Hostile{"binary_junk",
                [](const std::string& path) {
                    std::mt19937 random(31);
                    std::ofstream out(path, std::ios::binary);
                    for (int i = 0; i < 65536; ++i) {
                        out.put(static_cast<char>(random() & 0xff));
                    }
                }},
        Hostile{"a_line_of_a_gibibyte",
                [](const std::string& path) {
                    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                    ASSERT_GE(fd, 0);
                    // Growing an empty file this way gives 1,073,741,824 zero bytes, with no
                    // newline among them, usually without taking up that room on the disk.
                    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
                    ::close(fd);
                }},
        Hostile{"a_named_pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        Hostile{"a_folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }},
        Hostile{"a_key_taken_twice", [](const std::string& path) { std::ofstream(path) << "key.fire = W\n"; }},
        Hostile{"volume_9999", [](const std::string& path) { std::ofstream(path) << "music_volume = 9999\n"; }}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return info.param.name; });

} // namespace
