// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostravel-winplan [--game N] SCRIPT: plans a won game by playing the real game,
// undrawn, from the start of a run: it gives up the games before game N at their first
// frame and lets a bot play game N (WinBot) until the hero has every key and stands on
// an exit. What it held, frame by frame and the end cards between, goes to SCRIPT as a
// replay script; the game being the same for the same inputs on the same clock,
// `ostravel-replay SCRIPT OUTDIR` plays it to the same win. It is how the pinned
// recording of a won game is made.
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "files/new_file.h"
#include "game/state_line.h"
#include "platform/desktop_checks.h"
#include "platform/library_messages.h"
#include "platform/quoted_text.h"
#include "window/end_card.h"
#include "winplan/exit_approach.h"
#include "winplan/held_actions_script.h"
#include "winplan/planned_frame.h"
#include "winplan/win_bot.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace Torv;

constexpr int kUsageError = 2;

const char kUsage[] = "usage: ostravel-winplan [--game N] SCRIPT\n"
                      "Plans a won game of a run by playing it undrawn: gives up games 1 to N-1 at their first\n"
                      "frame, walks game N (1 when not given) to every key and onto an exit, and writes what\n"
                      "it held as a new replay script.\n";

// A bot that has not won in this many frames (over three minutes of play) has lost its way.
constexpr int kMostFrames = 30000;
// The frames of the victory card the script lets the run show before it ends.
constexpr int kCardFramesShown = 100;
// The most games the planner gives up before the one it wins.
constexpr int kMostGames = 1000;

struct Stores {
    TextureStore textures;
    SoundStore sounds;
    TextStore texts;
    Random random;
};

// The frames of the end card after a game; nothing reads input during them.
int cardFrames(TextureStore& textures, bool lost) {
    sf::RenderTexture picture;
    picture.create(320, 200);
    EndCard card(textures, lost);
    int frames = 0;
    while (card.due()) {
        card.frame(picture);
        ++frames;
    }
    return frames;
}

std::string healthText(const Hero& hero) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(hero.health));
    return text;
}

void giveUp(Stores& stores, HeldActionsScript& script, int number) {
    Game game(GameServices{stores.textures, stores.sounds, stores.texts, nullptr, stores.random});
    playPlannedFrame(game, Action::GiveUp);
    script.comment("game " + std::to_string(number) + ": given up at its first frame, then its card");
    script.add(Action::GiveUp);
    for (int frame = cardFrames(stores.textures, true); frame > 0; --frame) {
        script.add(0);
    }
}

// Plays game `number` to a win; returns the problem, empty when it was won.
std::string win(Stores& stores, HeldActionsScript& script, int number) {
    Game game(GameServices{stores.textures, stores.sounds, stores.texts, nullptr, stores.random});
    WinBot bot(game);
    const int keys = game.hero->counters[Counter::kKeysMissing];
    script.comment("game " + std::to_string(number) + ": the bot takes its " + std::to_string(keys) +
                   " keys and steps onto an exit");
    while (!game.over()) {
        if (game.frames >= kMostFrames) {
            return "no win in " + std::to_string(kMostFrames) + " frames: " + stateLine(game, number);
        }
        const WinBot::Aim aim = bot.aim();
        ActionFlags held = bot.next(game);
        if (aim == WinBot::Aim::Healing && bot.aim() != aim) {
            script.comment("frame " + std::to_string(game.frames) + ": healed to " + healthText(*game.hero) +
                           " on the block at (" + std::to_string(game.world.heroCell.x) + ", " +
                           std::to_string(game.world.heroCell.y) + ")");
        }
        if (bot.atExit()) {
            const std::vector<ActionFlags> last = findExitApproach(game);
            if (last.empty()) {
                bot.exitFailedHere(game);
                continue;
            }
            for (const ActionFlags flags : last) {
                playPlannedFrame(game, flags);
                script.add(flags);
            }
            continue;
        }
        if (!bot.stuck().empty()) {
            return bot.stuck() + ": " + stateLine(game, number);
        }
        const int missing = game.hero->counters[Counter::kKeysMissing];
        playPlannedFrame(game, held);
        script.add(held);
        if (game.hero->counters[Counter::kKeysMissing] < missing) {
            script.comment("frame " + std::to_string(game.frames) + ": a key taken, the hero in cell (" +
                           std::to_string(game.world.heroCell.x) + ", " + std::to_string(game.world.heroCell.y) +
                           "), health " + healthText(*game.hero));
        }
    }
    if (!game.world.won || game.control.lost) {
        return "the hero did not win: " + stateLine(game, number);
    }
    script.comment("won: " + stateLine(game, number));
    std::cout << stateLine(game, number) << '\n';
    for (int frame = 0; frame < kCardFramesShown; ++frame) {
        script.add(0);
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    // A file size limit fails a write, which is said, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    quoteLibraryMessages();
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return std::cout.flush() ? 0 : 1;
    }
    int game = 1;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--game" && i + 1 == argc) {
            std::cerr << "ostravel-winplan: option '--game' requires a game's number\n" << kUsage;
            return kUsageError;
        }
        if (argument == "--game") {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) < 1 || std::stoi(value) > kMostGames) {
                std::cerr << "ostravel-winplan: --game needs a game's number from 1 to " << kMostGames << ", got '"
                          << quotedText(value) << "'\n"
                          << kUsage;
                return kUsageError;
            }
            game = std::stoi(value);
        } else if (!argument.empty() && argument[0] == '-') {
            std::cerr << "ostravel-winplan: unrecognized option '" << quotedText(argument) << "'\n" << kUsage;
            return kUsageError;
        } else if (path.empty() && !argument.empty()) {
            path = argument;
        } else {
            std::cerr << "ostravel-winplan: expected one SCRIPT\n" << kUsage;
            return kUsageError;
        }
    }
    if (path.empty()) {
        std::cerr << "ostravel-winplan: expected one SCRIPT\n" << kUsage;
        return kUsageError;
    }
    // The textures the game is built with need a display, though nothing is shown.
    const std::string display = displayProblem();
    if (!display.empty()) {
        std::cerr << "ostravel-winplan: " << display << '\n';
        return 1;
    }
    // The script is a new file, made before the planning: a name that is taken is
    // refused at once, and nothing is overwritten.
    const std::string name = quotedText(path, kPathQuoteLength);
    const int fd = createNewFile(path);
    if (fd < 0) {
        std::cerr << "ostravel-winplan: cannot create " << name << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    chooseAudioOutput();
    auto stores = std::make_unique<Stores>();
    stores->sounds.silenced = true;
    HeldActionsScript script;
    script.comment("A won game, planned by ostravel-winplan --game " + std::to_string(game) +
                   " playing the game undrawn (a bot walking to every key, then onto an exit).");
    for (int number = 1; number < game; ++number) {
        giveUp(*stores, script, number);
    }
    const std::string problem = win(*stores, script, game);
    if (!problem.empty()) {
        std::cerr << "ostravel-winplan: game " << game << ": " << problem << '\n';
        removeCreatedFile(path, fd);
        ::close(fd);
        return 1;
    }
    if (!writeAll(fd, script.text())) {
        const int error = errno;
        std::cerr << "ostravel-winplan: cannot write " << name << ": " << std::strerror(error) << '\n';
        removeCreatedFile(path, fd);
        ::close(fd);
        return 1;
    }
    if (::close(fd) != 0) {
        std::cerr << "ostravel-winplan: cannot write " << name << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    return 0;
}
