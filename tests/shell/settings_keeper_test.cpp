// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run keeps of the player's changes: each change is in the settings file at
// once and reads back as made; nothing is written while nothing changed; a full screen
// asked for on the command line is not kept unless the player changes it; the window's
// size is kept within what the file takes; a player's own lines stay as they were; a
// file the game could not read is moved aside, never written over; and a folder that
// cannot be written is said once while every change still holds for the run.
#include "shell/settings_keeper.h"

#include "shell/settings.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <sstream>
#include <sys/stat.h>

namespace {

using namespace Torv;
namespace fs = std::filesystem;

class Keeping : public ::testing::Test {
protected:
    std::string path() const { return dir.path() + "/ostravel/settings.ini"; }
    Preferences inFile() {
        const SettingsReading read = readSettingsFile(path());
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        return read.preferences;
    }

    Torv::Test::TempDir dir;
    std::ostringstream warnings;
};

TEST_F(Keeping, EveryChangeIsInTheFileAtOnceAndNothingElseIsWritten) {
    SettingsKeeper keeper(path(), SettingsReading{}, false, warnings);
    keeper.lowerMusic(true);
    keeper.keepWindowSize({640, 400});
    EXPECT_FALSE(fs::exists(path())) << "written without a change";

    Preferences changed = keeper.preferences();
    changed.musicVolume = 60;
    changed.keys[static_cast<std::size_t>(BoundAction::Fire)] = sf::Keyboard::K;
    keeper.change(changed);
    EXPECT_EQ(keeper.preferences(), changed);
    EXPECT_EQ(inFile(), changed);

    changed.muted = true;
    keeper.change(changed);
    EXPECT_EQ(inFile(), changed);
    EXPECT_EQ(warnings.str(), "");
}

// The first start's hint is shown once: the settings are written then, defaults and
// all, and a later start finds the file; a file of the player's is left as it is.
TEST_F(Keeping, TheFirstStartIsKeptOnceAndAPlayersFileIsLeftAsItIs) {
    {
        SettingsKeeper keeper(path(), SettingsReading{}, true, warnings);
        keeper.keepFirstStart();
        ASSERT_TRUE(fs::exists(path())) << "the first start was not kept";
        Preferences expected;
        expected.fullscreen = false; // full screen for this run alone
        EXPECT_EQ(inFile(), expected);
    }
    const std::string own = "# mine\nmusic_volume = 30\n";
    std::ofstream(path()) << own;
    const SettingsReading read = readSettingsFile(path());
    SettingsKeeper keeper(path(), read, false, warnings);
    keeper.keepFirstStart();
    std::ifstream in(path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), own);
    EXPECT_EQ(warnings.str(), "");
}

TEST_F(Keeping, FullScreenForOneRunIsNotKeptUntilThePlayerChangesIt) {
    SettingsKeeper keeper(path(), SettingsReading{}, true, warnings);
    EXPECT_TRUE(keeper.preferences().fullscreen);

    Preferences changed = keeper.preferences();
    changed.soundVolume = 20;
    keeper.change(changed);
    EXPECT_FALSE(inFile().fullscreen);
    EXPECT_EQ(inFile().soundVolume, 20);

    for (const bool fullscreen : {false, true}) {
        changed.fullscreen = fullscreen;
        keeper.change(changed);
        EXPECT_EQ(keeper.preferences().fullscreen, fullscreen);
        EXPECT_EQ(inFile().fullscreen, fullscreen);
    }
}

TEST_F(Keeping, TheWindowsSizeIsKeptWithinWhatTheFileTakes) {
    struct Case {
        sf::Vector2u size;
        sf::Vector2u kept;
    };
    for (const Case& c :
         {Case{{800, 500}, {800, 500}}, Case{{100, 50}, {320, 200}}, Case{{9000, 5000}, {7680, 4320}}}) {
        SettingsKeeper keeper(path(), SettingsReading{}, false, warnings);
        keeper.keepWindowSize(c.size);
        EXPECT_EQ(inFile().windowSize, c.kept) << c.size.x << 'x' << c.size.y;
    }
}

TEST_F(Keeping, AFolderThatCannotBeWrittenIsSaidOnceAndTheChangesStillHold) {
    std::ofstream(dir.path() + "/ostravel") << "a file where the folder would go\n";
    SettingsKeeper keeper(path(), SettingsReading{}, false, warnings);
    Preferences changed = keeper.preferences();
    for (const int volume : {50, 40, 30}) {
        changed.musicVolume = volume;
        keeper.change(changed);
        EXPECT_EQ(keeper.preferences().musicVolume, volume);
    }
    EXPECT_EQ(warnings.str(), "ostravel: cannot write " + path() + ": cannot make the folder " + dir.path() +
                                  "/ostravel: Not a directory; the game plays on with the settings in force\n");
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Keeping, APlayersOwnLinesStayWordForWordAndAChangeIsAdded) {
    const std::string written = "# ZQSD, and the music low\n"
                                "key.walk_up = Z\n"
                                "key.walk_left = Q\n"
                                "key.walk_down = S\n"
                                "key.walk_right = D\n"
                                "music_volume = 30\n"
                                "hat = wizard\n"
                                "# " +
                                std::string(298, 'w') + "\n";
    fs::create_directories(dir.path() + "/ostravel");
    std::ofstream(path(), std::ios::binary) << written;
    const SettingsReading read = readSettingsFile(path());
    SettingsKeeper keeper(path(), read, false, warnings);
    keeper.keepWindowSize({640, 400});
    EXPECT_EQ(bytesOf(path()), written) << "written without a change";

    Preferences changed = keeper.preferences();
    changed.muted = true;
    keeper.change(changed);
    EXPECT_EQ(bytesOf(path()), written + "muted = true\n");
    EXPECT_EQ(readSettingsFile(path()).preferences, changed);
    EXPECT_EQ(warnings.str(), "");
}

// What is at the settings' name when the game cannot read it, made as anyone might.
struct Unreadable {
    std::string name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const Unreadable& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableSettings : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableSettings, AreMovedAsideBeforeTheFirstSaveNeverOverANameThatIsTaken) {
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/settings.ini";
    GetParam().make(path);
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    const std::string bytes = S_ISREG(before.st_mode) ? bytesOf(path) : "";
    std::ofstream(path + ".unreadable") << "moved aside on an earlier run\n";

    const SettingsReading read = readSettingsFile(path);
    ASSERT_EQ(read.file, SettingsReading::File::Unreadable);
    std::ostringstream said;
    SettingsKeeper keeper(path, read, false, said);
    Preferences changed = keeper.preferences();
    changed.muted = true;
    keeper.change(changed);
    changed.soundVolume = 50;
    keeper.change(changed);

    const std::string aside = path + ".unreadable-2";
    EXPECT_EQ(said.str(), "ostravel: the settings file the game could not read is kept as " + aside + "\n");
    EXPECT_EQ(bytesOf(path + ".unreadable"), "moved aside on an earlier run\n");
    struct stat after {};
    ASSERT_EQ(::lstat(aside.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(before.st_mode)) {
        EXPECT_EQ(bytesOf(aside), bytes);
    }
    const SettingsReading again = readSettingsFile(path);
    EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
    EXPECT_EQ(again.preferences, changed);
}

INSTANTIATE_TEST_SUITE_P(Hostile, UnreadableSettings,
                         ::testing::Values(Unreadable{"binary",
                                                      [](const std::string& path) {
                                                          std::mt19937 random(11);
                                                          std::ofstream out(path, std::ios::binary);
                                                          for (int i = 0; i < 2048; ++i) {
                                                              out.put(static_cast<char>(random() & 0xff));
                                                          }
                                                          out.put('\0');
                                                      }},
                                           Unreadable{"overlong_everywhere",
                                                      [](const std::string& path) {
                                                          std::ofstream out(path);
                                                          out << std::string(300, 'x') << '\n'
                                                              << std::string(300, 'y') << '\n';
                                                      }},
                                           Unreadable{"a_folder",
                                                      [](const std::string& path) {
                                                          ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
                                                          std::ofstream(path + "/inside") << "kept\n";
                                                      }},
                                           Unreadable{"a_named_pipe",
                                                      [](const std::string& path) {
                                                          ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                                      }}),
                         [](const ::testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

// A link is read, but the game neither writes through it nor moves it.
TEST_F(Keeping, ALinkIsNeitherWrittenThroughNorMovedAside) {
    fs::create_directories(dir.path() + "/ostravel");
    const std::string target = dir.path() + "/elsewhere.ini";
    std::ofstream(target) << "music_volume = 20\n";
    fs::create_symlink(target, path());
    const SettingsReading read = readSettingsFile(path());
    EXPECT_EQ(read.preferences.musicVolume, 20);
    SettingsKeeper keeper(path(), read, false, warnings);
    Preferences changed = keeper.preferences();
    changed.muted = true;
    keeper.change(changed);
    EXPECT_EQ(bytesOf(target), "music_volume = 20\n");
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_NE(warnings.str().find("it is a link"), std::string::npos) << warnings.str();
}

} // namespace
