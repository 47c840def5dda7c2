// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a clip could not be made, as the one line the program says. A clip that stops
// part-way leaves nothing behind: whoever throws one has removed the part written.
#include <stdexcept>
#include <string>

namespace Torv {

// What was asked cannot be done: a game or a time the recording lacks, a taken name.
class ClipError : public std::runtime_error {
public:
    explicit ClipError(const std::string& what) : std::runtime_error(what) {}
};

// It was begun and failed: the file could not be written (a full disk, a file size
// limit), or the game parted from the recording.
class ClipFailure : public ClipError {
public:
    explicit ClipFailure(const std::string& what) : ClipError(what) {}
};

} // namespace Torv
