// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader under any bytes. It never fails: a file it cannot read at all is
// one printable warning and the defaults (counted as refused); otherwise each warning is
// one printable line naming one line of the input, no line named twice, and what it
// took is a set of preferences the game can play with: volumes and the window's size in
// range, every action on a key of its own that it may have. Written back as the game
// writes it, they read the same without a word; the file written back unchanged is the
// same bytes, and changed it reads as the change.
#include "fuzz/fuzz_check.h"
#include "shell/settings.h"

#include <cstdint>
#include <set>
#include <string>

using Torv::Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string name = "settings.ini";
    const Torv::SettingsReading read = Torv::parseSettings(input, name);
    const Torv::Preferences& taken = read.preferences;

    std::set<std::string> lines;
    for (const std::string& warning : read.warnings) {
        Torv::Fuzz::checkRefusal(warning);
        check(warning.rfind(name + ": ", 0) == 0, "a warning names the file", warning);
        const std::string after = warning.substr(name.size() + 2);
        if (after.rfind("line ", 0) == 0 && after.find(": ", 5) != std::string::npos &&
            after.compare(after.find_first_not_of("0123456789", 5), 2, ": ") == 0) {
            check(lines.insert(after.substr(0, after.find(": "))).second, "no line is named twice", warning);
        }
    }
    Torv::Fuzz::refused = read.warnings.size() == 1 &&
                          read.warnings[0].find("; the game plays with the default settings") != std::string::npos;
    if (Torv::Fuzz::refused) {
        check(taken == Torv::Preferences{}, "a file that cannot be read gives the defaults", input);
    }

    check(taken.musicVolume >= 0 && taken.musicVolume <= Torv::Preferences::kLoudest, "a music volume in range");
    check(taken.soundVolume >= 0 && taken.soundVolume <= Torv::Preferences::kLoudest, "a sound volume in range");
    check(taken.windowSize.x >= Torv::Preferences::kNarrowest && taken.windowSize.x <= Torv::Preferences::kWidest &&
              taken.windowSize.y >= Torv::Preferences::kShortest && taken.windowSize.y <= Torv::Preferences::kTallest,
          "a window size in range", input);
    for (std::size_t i = 0; i < Torv::kBoundActions; ++i) {
        const auto action = static_cast<Torv::BoundAction>(i);
        check(Torv::keyRefusal(taken.keys, action, taken.keys[i]).empty(), "every action has a key it may have",
              Torv::keyRefusal(taken.keys, action, taken.keys[i]));
    }

    const Torv::SettingsReading again = Torv::parseSettings(Torv::settingsText(taken), name);
    check(again.warnings.empty() && again.preferences == taken, "what the game writes reads back the same",
          Torv::settingsText(taken));

    if (!Torv::Fuzz::refused) {
        // Written back unchanged, the player's file is left as it is, byte for byte.
        check(Torv::keptSettingsText(read.text, taken) == input, "an unchanged file is written back as it was");
        // Written back with every setting changed, it reads as the change.
        Torv::Preferences changed = taken;
        changed.musicVolume = (taken.musicVolume + 7) % (Torv::Preferences::kLoudest + 1);
        changed.muted = !taken.muted;
        changed.windowSize.x = taken.windowSize.x == 800 ? 801 : 800;
        changed.keys = Torv::defaultKeys();
        changed.keys[static_cast<std::size_t>(Torv::BoundAction::Fire)] = sf::Keyboard::K;
        const std::string kept = Torv::keptSettingsText(read.text, changed);
        check(Torv::parseSettings(kept, name).preferences == changed, "a file written back reads as the change", kept);
    }
    return 0;
}
