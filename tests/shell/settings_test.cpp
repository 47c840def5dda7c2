// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as a player may write it by hand: where it is, what it may say,
// and that every line it cannot take is named in one warning and left out while the
// rest is taken (ten warnings at most). A file that cannot be read at all (binary, a
// line without end, a named pipe, a folder) gives one warning and the defaults, and
// never holds the game up. Written back, the player's lines stay as they were.
#include "shell/settings.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Torv;

std::size_t index(BoundAction action) {
    return static_cast<std::size_t>(action);
}

TEST(SettingsPath, FollowsTheDesktopsConfigFolder) {
    struct Case {
        const char* configHome;
        const char* home;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"/cfg", "/home/ann", "/cfg/ostravel/settings.ini"},
        {"/cfg/", "/home/ann", "/cfg/ostravel/settings.ini"},
        {nullptr, "/home/ann", "/home/ann/.config/ostravel/settings.ini"},
        {"", "/home/ann", "/home/ann/.config/ostravel/settings.ini"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/ostravel/settings.ini"},
        {nullptr, nullptr, ""},
        {"cfg", "home", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingsPath(c.configHome, c.home), c.path)
            << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

TEST(SettingsFile, WhatTheGameWritesReadsBackTheSameWithoutAWord) {
    Preferences chosen;
    chosen.musicVolume = 30;
    chosen.soundVolume = 0;
    chosen.muted = true;
    chosen.fullscreen = true;
    chosen.picture = PictureChoice::Sharp;
    chosen.vsync = VsyncChoice::Off;
    chosen.pauseOnFocusLoss = false;
    chosen.windowSize = {1280, 800};
    chosen.keys[index(BoundAction::WalkUp)] = sf::Keyboard::Z;
    chosen.keys[index(BoundAction::WalkLeft)] = sf::Keyboard::Q;
    chosen.keys[index(BoundAction::Fire)] = sf::Keyboard::Numpad8;
    chosen.keys[index(BoundAction::Pause)] = sf::Keyboard::Space;
    const SettingsReading read = parseSettings(settingsText(chosen), "settings.ini");
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    EXPECT_EQ(read.preferences, chosen) << settingsText(read.preferences);
    EXPECT_EQ(parseSettings("", "settings.ini").preferences, Preferences{});
}

struct Accepted {
    std::string name;
    std::string text;
    std::function<void(Preferences&)> expect; // what the text changes from the defaults
};

void PrintTo(const Accepted& c, std::ostream* out) {
    *out << c.name;
}

class AcceptedSettings : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedSettings, AreTakenWithoutAWarning) {
    const SettingsReading read = parseSettings(GetParam().text, "settings.ini");
    Preferences expected;
    GetParam().expect(expected);
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    EXPECT_EQ(read.preferences, expected) << settingsText(read.preferences);
}

INSTANTIATE_TEST_SUITE_P(
    AsAPlayerWritesThem, AcceptedSettings,
    ::testing::Values(Accepted{"azerty", "key.walk_up = Z\nkey.walk_left = Q\n",
                               [](Preferences& p) {
                                   p.keys[index(BoundAction::WalkUp)] = sf::Keyboard::Z;
                                   p.keys[index(BoundAction::WalkLeft)] = sf::Keyboard::Q;
                               }},
                      Accepted{"comments_blank_lines_and_spaces",
                               "# mine\n; also a comment\n\n   music_volume=40   \n\tsound_volume   =  70\n",
                               [](Preferences& p) {
                                   p.musicVolume = 40;
                                   p.soundVolume = 70;
                               }},
                      Accepted{"windows_line_ends_and_a_byte_order_mark",
                               "\xEF\xBB\xBFmuted = yes\r\nfullscreen = ON\r\n",
                               [](Preferences& p) {
                                   p.muted = true;
                                   p.fullscreen = true;
                               }},
                      Accepted{"names_and_keys_in_any_case", "Pause_On_Focus_Loss = False\nKEY.FIRE = numpad5\n",
                               [](Preferences& p) {
                                   p.pauseOnFocusLoss = false;
                                   p.keys[index(BoundAction::Fire)] = sf::Keyboard::Numpad5;
                               }},
                      // Two actions trading their keys take nothing from each other.
                      Accepted{"keys_swapped", "key.walk_up = E\nkey.fire = W\n",
                               [](Preferences& p) {
                                   p.keys[index(BoundAction::WalkUp)] = sf::Keyboard::E;
                                   p.keys[index(BoundAction::Fire)] = sf::Keyboard::W;
                               }},
                      Accepted{"an_arrow_for_its_own_walk_and_pause_on_pause",
                               "key.walk_down = Down\nkey.pause = Pause\n",
                               [](Preferences& p) {
                                   p.keys[index(BoundAction::WalkDown)] = sf::Keyboard::Down;
                                   p.keys[index(BoundAction::Pause)] = sf::Keyboard::Pause;
                               }},
                      Accepted{"a_comment_after_a_value", "music_volume = 50 ; half as loud\n",
                               [](Preferences& p) { p.musicVolume = 50; }},
                      Accepted{"the_largest_and_smallest_window", "window_width = 7680\nwindow_height = 200\n",
                               [](Preferences& p) {
                                   p.windowSize = {7680, 200};
                               }},
                      Accepted{"the_picture_and_vertical_sync", "picture = Fast\nvsync = on\n",
                               [](Preferences& p) {
                                   p.picture = PictureChoice::Fast;
                                   p.vsync = VsyncChoice::On;
                               }},
                      // A comment of any length up to the longest line is only a comment.
                      Accepted{"a_long_comment", "# " + std::string(400, 'c') + "\nmusic_volume = 30\n",
                               [](Preferences& p) { p.musicVolume = 30; }}),
    [](const ::testing::TestParamInfo<Accepted>& info) { return info.param.name; });

struct Refused {
    std::string name;
    std::string text;
    // Each warning's beginning after the file's name, in order: "line 2: ...".
    std::vector<std::string> warnings;
    std::function<void(Preferences&)> expect;
};

void PrintTo(const Refused& c, std::ostream* out) {
    *out << c.name;
}

class RefusedLines : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedLines, AreNamedOnceEachAndLeaveTheirSettingAsItWas) {
    const SettingsReading read = parseSettings(GetParam().text, "/cfg/settings.ini");
    ASSERT_EQ(read.warnings.size(), GetParam().warnings.size()) << ::testing::PrintToString(read.warnings);
    for (std::size_t i = 0; i < read.warnings.size(); ++i) {
        EXPECT_EQ(read.warnings[i], "/cfg/settings.ini: " + GetParam().warnings[i]);
    }
    Preferences expected;
    GetParam().expect(expected);
    EXPECT_EQ(read.preferences, expected) << settingsText(read.preferences);
}

INSTANTIATE_TEST_SUITE_P(
    AsAPlayerMightMistypeThem, RefusedLines,
    ::testing::Values(
        Refused{"volume_9999",
                "sound_volume = 20\nmusic_volume = 9999\n",
                {"line 2: music_volume takes a whole number from 0 to 100, not '9999'; it stays 100"},
                [](Preferences& p) { p.soundVolume = 20; }},
        Refused{"volumes_that_are_no_whole_numbers",
                "music_volume = -5\nsound_volume = 50.5\n",
                {"line 1: music_volume takes a whole number from 0 to 100, not '-5'; it stays 100",
                 "line 2: sound_volume takes a whole number from 0 to 100, not '50.5'; it stays 100"},
                [](Preferences&) {}},
        Refused{"a_truth_that_is_neither",
                "muted = maybe\n",
                {"line 1: muted takes true or false, not 'maybe'; it stays false"},
                [](Preferences&) {}},
        Refused{"a_window_smaller_than_the_scene",
                "window_width = 100\nwindow_height = 300\n",
                {"line 1: window_width takes a whole number of pixels from 320 to 7680, not '100'; it stays 640"},
                [](Preferences& p) { p.windowSize.y = 300; }},
        Refused{"a_picture_or_vertical_sync_of_another_kind",
                "picture = blurry\nvsync = true\n",
                {"line 1: picture takes auto, sharp or fast, not 'blurry'; it stays auto",
                 "line 2: vsync takes auto, on or off, not 'true'; it stays auto"},
                [](Preferences&) {}},
        Refused{"an_unknown_name",
                "volume = 3\nmuted = true\n",
                {"line 1: there is no setting 'volume'; this line is ignored"},
                [](Preferences& p) { p.muted = true; }},
        Refused{"a_line_that_is_no_setting",
                "music_volume 40\n",
                {"line 1: 'music_volume 40' is not a setting, which is written as name = value"},
                [](Preferences&) {}},
        Refused{"a_section",
                "[sound]\nmuted = true\n",
                {"line 1: the file has no sections: '[sound]' is ignored, the lines under it are not"},
                [](Preferences& p) { p.muted = true; }},
        Refused{"a_setting_given_twice",
                "music_volume = 10\nmusic_volume = 90\n",
                {"line 2: music_volume is set already on line 1; this line is ignored"},
                [](Preferences& p) { p.musicVolume = 10; }},
        Refused{"a_key_with_no_name",
                "key.fire = Banana\n",
                {"line 1: key.fire takes the name of a key such as E, Space or Numpad8, not 'Banana'; fire spell stays "
                 "on E"},
                [](Preferences&) {}},
        Refused{"a_key_taken_twice",
                "key.fire = W\n",
                {"line 1: W is already the key of walk up; fire spell stays on E"},
                [](Preferences&) {}},
        Refused{"one_key_for_two_actions",
                "key.fire = K\nkey.water = K\n",
                {"line 2: K is already the key of fire spell; water spell stays on F"},
                [](Preferences& p) { p.keys[index(BoundAction::Fire)] = sf::Keyboard::K; }},
        // Fire cannot have W, so it keeps E, which water wanted: both lines are refused.
        Refused{"a_refusal_that_pushes_another_aside",
                "key.water = E\nkey.fire = W\n",
                {"line 1: E is already the key of fire spell; water spell stays on F",
                 "line 2: W is already the key of walk up; fire spell stays on E"},
                [](Preferences&) {}},
        Refused{"keys_that_always_do_something_else",
                "key.fire = Escape\nkey.water = Up\nkey.stone = M\nkey.give_up = F11\n",
                {"line 1: Escape quits the game; fire spell stays on E",
                 "line 2: Up always does walk up; water spell stays on F",
                 "line 3: M mutes the sound; stone spell stays on G",
                 "line 4: F11 switches full screen; give up stays on C"},
                [](Preferences&) {}},
        // What could reorder the terminal's line is shown escaped.
        Refused{"quoted_as_one_line",
                "music_volume = \xE2\x80\xAE"
                "001\n",
                {"line 1: music_volume takes a whole number from 0 to 100, not '\\u202e001'; it stays 100"},
                [](Preferences&) {}}),
    [](const ::testing::TestParamInfo<Refused>& info) { return info.param.name; });

TEST(SettingsChoices, AutoIsFastAndWithoutVerticalSyncOnASoftwareRasteriserOnly) {
    for (const bool software : {false, true}) {
        EXPECT_EQ(sharpPicture(PictureChoice::Auto, software), !software);
        EXPECT_TRUE(sharpPicture(PictureChoice::Sharp, software));
        EXPECT_FALSE(sharpPicture(PictureChoice::Fast, software));
        EXPECT_EQ(verticalSync(VsyncChoice::Auto, software), !software);
        EXPECT_TRUE(verticalSync(VsyncChoice::On, software));
        EXPECT_FALSE(verticalSync(VsyncChoice::Off, software));
    }
}

// Each number is taken at its ends and refused one past them, on both sides.
TEST(SettingsFile, EveryNumberIsTakenUpToItsBoundsAndNotOnePast) {
    struct Case {
        std::string name;
        std::string value;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"music_volume", "0", true},     {"music_volume", "100", true},    {"music_volume", "101", false},
        {"music_volume", "1000", false}, {"music_volume", "-1", false},    {"sound_volume", "0", true},
        {"sound_volume", "100", true},   {"sound_volume", "101", false},   {"sound_volume", "-1", false},
        {"window_width", "319", false},  {"window_width", "320", true},    {"window_width", "7680", true},
        {"window_width", "7681", false}, {"window_height", "199", false},  {"window_height", "200", true},
        {"window_height", "4320", true}, {"window_height", "4321", false},
    };
    for (const Case& c : cases) {
        const SettingsReading read = parseSettings(c.name + " = " + c.value + "\n", "s.ini");
        const std::string written = settingsText(read.preferences);
        const bool taken = written.find("\n" + c.name + " = " + c.value + "\n") != std::string::npos;
        EXPECT_EQ(taken, c.taken) << c.name << " = " << c.value;
        EXPECT_EQ(read.warnings.size(), c.taken ? 0u : 1u) << c.name << " = " << c.value;
    }
}

TEST(SettingsFile, LinesThatCannotBeReadAreLeftOutAndEveryOtherLineStaysInForce) {
    const std::string text = "key.walk_up = Z\n"
                             "# " +
                             std::string(300, 'c') +
                             "\n"
                             "music_volume = " +
                             std::string(300, '5') +
                             "\n"
                             "muted = \x1b[31mtrue\n"
                             "sound_volume = 40\n";
    const SettingsReading read = parseSettings(text, "s.ini");
    EXPECT_EQ(read.file, SettingsReading::File::Read);
    EXPECT_EQ(read.warnings,
              (std::vector<std::string>{
                  "s.ini: line 3: it is longer than 190 bytes, longer than any setting; the line is left out",
                  "s.ini: line 4: it holds control characters; the line is left out"}));
    Preferences expected;
    expected.keys[index(BoundAction::WalkUp)] = sf::Keyboard::Z;
    expected.soundVolume = 40;
    EXPECT_EQ(read.preferences, expected) << settingsText(read.preferences);
    EXPECT_EQ(read.text, text);
}

TEST(SettingsFile, WarningsStopAfterTenWithOneLineSayingHowManyMore) {
    std::string text;
    for (int i = 1; i <= 14; ++i) {
        text += "unknown_" + std::to_string(i) + " = 1\n";
    }
    text += "muted = true\n";
    const SettingsReading read = parseSettings(text, "s.ini");
    ASSERT_EQ(read.warnings.size(), kMostSettingsWarnings + 1);
    EXPECT_EQ(read.warnings[9], "s.ini: line 10: there is no setting 'unknown_10'; this line is ignored");
    EXPECT_EQ(read.warnings[10], "s.ini: 4 more warnings are not shown");
    EXPECT_TRUE(read.preferences.muted);
}

// A file a player wrote by hand, with what the game reads and what it does not.
const std::string kHandWritten = "# my settings: ZQSD, music low\n"
                                 "key.walk_up = Z\n"
                                 "key.walk_left = Q\n"
                                 "\n"
                                 "key.walk_down = S\n"
                                 "key.walk_right = D\n"
                                 "music_volume = 30 ; low\n"
                                 "colour_scheme = dusk\n"
                                 "; " +
                                 std::string(300, 'n') +
                                 "\n"
                                 "this line is no setting\n";

TEST(SettingsFile, WrittenBackOnlyTheLinesOfChangedSettingsChange) {
    Preferences wanted = parseSettings(kHandWritten, "s.ini").preferences;
    ASSERT_EQ(wanted.keys[index(BoundAction::WalkDown)], sf::Keyboard::S);
    wanted.muted = true;
    EXPECT_EQ(keptSettingsText(kHandWritten, wanted), kHandWritten + "muted = true\n");

    wanted.musicVolume = 70;
    std::string expected = kHandWritten;
    expected.replace(expected.find("music_volume = 30 ; low"), 23, "music_volume = 70");
    EXPECT_EQ(keptSettingsText(kHandWritten, wanted), expected + "muted = true\n");

    wanted.musicVolume = 30; // as the file says, if not as it wrote it
    wanted.muted = false;
    EXPECT_EQ(keptSettingsText(kHandWritten, wanted), kHandWritten);
}

TEST(SettingsFile, WrittenBackTheLineEndsAndTheByteOrderMarkStay) {
    struct Case {
        std::string name;
        std::string text;
        std::string written; // with fullscreen = true, music_volume = 10
    };
    const std::vector<Case> cases = {
        {"no end on the last line", "music_volume = 50", "music_volume = 10\nfullscreen = true\n"},
        {"windows line ends", "# mine\r\nmusic_volume = 50\r\n",
         "# mine\r\nmusic_volume = 10\r\nfullscreen = true\r\n"},
        {"a byte order mark", "\xEF\xBB\xBFMusic_Volume=50\n# end",
         "\xEF\xBB\xBFmusic_volume = 10\n# end\nfullscreen = true\n"},
        {"empty", "", "music_volume = 10\nfullscreen = true\n"},
    };
    Preferences wanted;
    wanted.fullscreen = true;
    wanted.musicVolume = 10;
    for (const Case& c : cases) {
        const std::string written = keptSettingsText(c.text, wanted);
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(parseSettings(written, "s.ini").preferences, wanted) << c.name;
    }
}

// A line refused for a key another action held takes its key once that action lets go
// of it: the line is made the game's own as well, so the file reads as what was chosen.
TEST(SettingsFile, WrittenBackALineThatGaveWayStaysOutOfTheWay) {
    const std::string text = "key.fire = W\n# fire wanted W\n";
    Preferences wanted = parseSettings(text, "s.ini").preferences;
    ASSERT_EQ(wanted.keys[index(BoundAction::Fire)], sf::Keyboard::E);
    wanted.keys[index(BoundAction::WalkUp)] = sf::Keyboard::Z;
    const std::string written = keptSettingsText(text, wanted);
    EXPECT_EQ(written, "key.fire = E\n# fire wanted W\nkey.walk_up = Z\n");
    const SettingsReading read = parseSettings(written, "s.ini");
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    EXPECT_EQ(read.preferences, wanted);
}

// Files that cannot be read at all, made on the disk as a player (or anyone) might.
struct Unreadable {
    std::string name;
    std::function<void(const std::string& path)> make;
    std::string says; // the one warning, the file's name written PATH
};

std::string naming(std::string text, const std::string& path) {
    return text.replace(text.find("PATH"), 4, path);
}

void PrintTo(const Unreadable& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableFiles : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableFiles, GiveOneWarningAndTheDefaults) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/settings.ini";
    GetParam().make(path);
    const SettingsReading read = readSettingsFile(path);
    ASSERT_EQ(read.warnings.size(), 1u) << ::testing::PrintToString(read.warnings);
    EXPECT_EQ(read.warnings[0], naming(GetParam().says, path));
    EXPECT_EQ(read.preferences, Preferences{});
    EXPECT_EQ(read.file, SettingsReading::File::Unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, UnreadableFiles,
    ::testing::Values(
        Unreadable{"binary_junk",
                   [](const std::string& path) {
                       std::mt19937 random(7);
                       std::ofstream out(path, std::ios::binary);
                       out << "music_volume = 10\n";
                       for (int i = 0; i < 4096; ++i) {
                           out.put(static_cast<char>(random() & 0xff));
                       }
                   },
                   "PATH: line 2 holds a zero byte: this is no text file; the game plays with the default "
                   "settings"},
        Unreadable{"overlong_everywhere",
                   [](const std::string& path) {
                       std::ofstream out(path);
                       for (int i = 0; i < 3; ++i) {
                           out << "music_volume = " << std::string(200, '7') << '\n';
                       }
                   },
                   "PATH: no line of it could be read; the game plays with the default settings"},
        // A gibibyte without a line end, sparse on the disk: only its start is ever read.
        Unreadable{
            "a_line_of_a_gibibyte",
            [](const std::string& path) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, "muted = ", 8), 8);
                ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
                ::close(fd);
            },
            "PATH: line 1 is longer than 4096 bytes, longer than any line of a settings file; the game plays with "
            "the default settings"},
        Unreadable{"a_named_pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                   "cannot read PATH: it is a named pipe, not a regular file; the game plays with the default "
                   "settings"},
        Unreadable{"a_folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); },
                   "cannot read PATH: it is a folder, not a file; the game plays with the default settings"},
        Unreadable{"too_many_lines",
                   [](const std::string& path) {
                       std::ofstream out(path);
                       for (int i = 0; i <= kMaxSettingsLines; ++i) {
                           out << "# " << i << '\n';
                       }
                   },
                   "PATH: it has more than 1000 lines, more than a settings file has; the game plays with the default "
                   "settings"}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

TEST(SettingsFile, NoFileGivesTheDefaultsSilently) {
    Torv::Test::TempDir dir;
    const SettingsReading read = readSettingsFile(dir.path() + "/ostravel/settings.ini");
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.preferences, Preferences{});
}

} // namespace
