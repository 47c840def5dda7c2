// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as a player may write it by hand: where it is, what it may say,
// and that every line it cannot take is named in one warning while the rest is taken.
// A file that cannot be read at all (binary, a line without end, a named pipe, a
// folder) gives one warning and the defaults, and never holds the game up.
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
                               }}),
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
                   "PATH: line 2 holds control characters: this is no text file; the game plays with the default "
                   "settings"},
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
            "PATH: line 1 is longer than 190 bytes, longer than any line of a settings file; the game plays with "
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
