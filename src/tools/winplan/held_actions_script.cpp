// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winplan/held_actions_script.h"

#include "script/script_reader.h"

namespace Torv {

namespace {

// "left up": the script's words for the bits held, in the reader's order of names.
std::string actionWords(ActionFlags flags) {
    std::string words;
    for (const auto& [name, bit] : scriptActionNames()) {
        if (flags & bit) {
            words += (words.empty() ? "" : " ") + name;
        }
    }
    return words;
}

} // namespace

void HeldActionsScript::add(ActionFlags flags) {
    ++frames_;
    if (!lines_.empty() && lines_.back().frames > 0 && lines_.back().flags == flags) {
        ++lines_.back().frames;
        return;
    }
    lines_.push_back({flags, 1, {}});
}

void HeldActionsScript::comment(const std::string& text) {
    lines_.push_back({0, 0, text});
}

std::string HeldActionsScript::text() const {
    std::string text;
    for (const Line& line : lines_) {
        if (line.frames == 0) {
            text += "# " + line.comment + '\n';
        } else if (line.flags == 0) {
            text += "wait " + std::to_string(line.frames) + '\n';
        } else {
            text += "hold " + std::to_string(line.frames) + ' ' + actionWords(line.flags) + '\n';
        }
    }
    return text;
}

} // namespace Torv
