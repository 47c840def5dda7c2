// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/replay_script.h"

#include "app/state_line.h"

#include "platform/shutdown_signals.h"

#include <SFML/Window/Event.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace Torv {

namespace {

const std::map<std::string, ActionFlags>& actionNames() {
    static const std::map<std::string, ActionFlags> names = {
        {"left", Action::MoveLeft},   {"right", Action::MoveRight}, {"up", Action::MoveUp},
        {"down", Action::MoveDown},   {"fire", Action::CastFire},   {"water", Action::CastWater},
        {"stone", Action::CastStone}, {"giveup", Action::GiveUp},
    };
    return names;
}

std::int64_t parseCount(const std::string& word, int line) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 12) {
        throw ScriptError(line, "expected a number of frames, got \"" + word + "\"");
    }
    return std::stoll(word);
}

// Shot names become file names in OUTDIR, so they may not climb out of it.
bool safeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

ScriptCommand parseLine(const std::vector<std::string>& words, int line) {
    ScriptCommand command;
    command.line = line;
    const std::string& verb = words[0];
    if (verb == "hold") {
        if (words.size() < 3) {
            throw ScriptError(line, "hold needs a number of frames and at least one action");
        }
        command.kind = ScriptCommand::Kind::Hold;
        command.frames = parseCount(words[1], line);
        for (std::size_t i = 2; i < words.size(); ++i) {
            const auto found = actionNames().find(words[i]);
            if (found == actionNames().end()) {
                throw ScriptError(line, "unknown action \"" + words[i] + "\"");
            }
            command.flags |= found->second;
        }
    } else if (verb == "wait") {
        if (words.size() != 2) {
            throw ScriptError(line, "wait needs exactly a number of frames");
        }
        command.kind = ScriptCommand::Kind::Wait;
        command.frames = parseCount(words[1], line);
    } else if (verb == "shot") {
        if (words.size() != 2 || !safeName(words[1])) {
            throw ScriptError(line, "shot needs one name of letters, digits, '_', '-' or '.'");
        }
        command.kind = ScriptCommand::Kind::Shot;
        command.name = words[1];
    } else if (verb == "state") {
        if (words.size() != 1) {
            throw ScriptError(line, "state takes nothing");
        }
        command.kind = ScriptCommand::Kind::State;
    } else {
        throw ScriptError(line, "unknown command \"" + verb + "\"");
    }
    return command;
}

bool takesFrames(const ScriptCommand& command) {
    return command.kind == ScriptCommand::Kind::Hold || command.kind == ScriptCommand::Kind::Wait;
}

} // namespace

std::vector<ScriptCommand> parseScript(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string raw;
    for (int line = 1; std::getline(lines, raw); ++line) {
        const auto hash = raw.find('#');
        if (hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream wordStream(raw);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) {
            words.push_back(word);
        }
        if (!words.empty()) {
            commands.push_back(parseLine(words, line));
        }
    }
    return commands;
}

sf::Time scriptedTime(std::int64_t frame) {
    return sf::microseconds(frame * 1000000 / 60);
}

ScriptDriver::ScriptDriver(sf::RenderWindow& window, std::vector<ScriptCommand> commands, std::string outDir,
                           std::ostream& out)
    : window(window), commands(std::move(commands)), outDir(std::move(outDir)), out(out) {
    picture_.create(320, 200);
}

bool ScriptDriver::frameCommandDue() const {
    return next < commands.size() && takesFrames(commands[next]);
}

void ScriptDriver::beginFrame(Game& game, int number) {
    game_ = &game;
    lastState = stateLine(game, number);
    while (next < commands.size()) {
        ScriptCommand& command = commands[next];
        if (takesFrames(command)) {
            if (command.frames > 0) {
                break;
            }
            ++next;
        } else if (command.kind == ScriptCommand::Kind::Shot) {
            const std::string path = (std::filesystem::path(outDir) / (command.name + ".png")).string();
            if (!lastPicture().saveToFile(path)) {
                throw std::runtime_error("cannot write " + path);
            }
            shotsWritten.push_back(path);
            ++next;
        } else {
            out << lastState << '\n';
            ++next;
        }
    }
    if (next == commands.size() && !finished) {
        finished = true;
        out << lastState << '\n';
        out.flush();
        window.close();
    }
}

ActionFlags ScriptDriver::readInput() {
    // The window is still the player's to close; the keyboard plays no part.
    sf::Event event;
    while (window.pollEvent(event)) {
        if (event.type == sf::Event::Closed) {
            window.close();
        }
    }
    closeIfSignalled(window);
    if (frameCommandDue() && commands[next].kind == ScriptCommand::Kind::Hold) {
        return commands[next].flags;
    }
    return 0;
}

sf::Time ScriptDriver::elapsed(const sf::Clock&) {
    return scriptedTime(game_ ? game_->frames : 0);
}

void ScriptDriver::display() {
    // The back buffer holds the finished frame until display() swaps it away. The
    // window is made 320x200, so the copy is the frame at its logical size.
    if (window.isOpen()) {
        picture_.update(window);
        anyDisplayed_ = true;
        window.display();
    }
    if (frameCommandDue() && --commands[next].frames == 0) {
        ++next;
    }
}

sf::Image ScriptDriver::lastPicture() const {
    if (!anyDisplayed_) {
        sf::Image black;
        black.create(320, 200, sf::Color::Black);
        return black;
    }
    return picture_.copyToImage();
}

} // namespace Torv
