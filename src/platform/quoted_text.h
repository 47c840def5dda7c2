// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from outside (a line of a file, a name, an argument) made fit to quote in a
// message: every program's messages go through here, so that what a stranger wrote
// can neither drive the terminal nor fake a second line, nor fill the screen.
#include <cstddef>
#include <string>
#include <string_view>

namespace Torv {

// The longest quote that a message shows by default, in bytes, escapes included.
constexpr std::size_t kQuoteLength = 80;
// Paths are quoted longer: their end names the file.
constexpr std::size_t kPathQuoteLength = 200;

// `text` on one line: control characters written as escapes (`\n`, `\t`, `\r`, `\\`,
// `\x1b`, `\x00` ...), as are bytes that are not UTF-8 and the characters that move,
// reorder or hide what a terminal shows without showing themselves (`\u202e`,
// `\u200b`, `\U000e0041`); printable text, non-ASCII letters included, stays as it is. A quote that would be longer
// than `limit` bytes is cut short, between characters, and ends in "...".
std::string quotedText(std::string_view text, std::size_t limit = kQuoteLength);

} // namespace Torv
