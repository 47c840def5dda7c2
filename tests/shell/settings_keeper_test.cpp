// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run keeps of the player's changes: each change is in the settings file at
// once and reads back as made; nothing is written while nothing changed; a full screen
// asked for on the command line is not kept unless the player changes it; the window's
// size is kept within what the file takes; and a folder that cannot be written is
// said once while every change still holds for the run.
#include "shell/settings_keeper.h"

#include "shell/settings.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
    SettingsKeeper keeper(path(), Preferences{}, false, warnings);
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

TEST_F(Keeping, FullScreenForOneRunIsNotKeptUntilThePlayerChangesIt) {
    SettingsKeeper keeper(path(), Preferences{}, true, warnings);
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
        SettingsKeeper keeper(path(), Preferences{}, false, warnings);
        keeper.keepWindowSize(c.size);
        EXPECT_EQ(inFile().windowSize, c.kept) << c.size.x << 'x' << c.size.y;
    }
}

TEST_F(Keeping, AFolderThatCannotBeWrittenIsSaidOnceAndTheChangesStillHold) {
    std::ofstream(dir.path() + "/ostravel") << "a file where the folder would go\n";
    SettingsKeeper keeper(path(), Preferences{}, false, warnings);
    Preferences changed = keeper.preferences();
    for (const int volume : {50, 40, 30}) {
        changed.musicVolume = volume;
        keeper.change(changed);
        EXPECT_EQ(keeper.preferences().musicVolume, volume);
    }
    EXPECT_EQ(warnings.str(), "ostravel: cannot write " + path() + ": cannot make the folder " + dir.path() +
                                  "/ostravel: Not a directory; the game plays on with the settings in force\n");
}

} // namespace
