// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/kept_lines.h"

namespace Torv {

namespace {

// Splits a text into lines that keep their '\r' and note whether a '\n' followed, so joining them
// gives the input back byte for byte until a line is changed. New lines take their ends from the
// bytes already stored.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool endsInReturn(const std::string& text) {
    return !text.empty() && text.back() == '\r';
}

} // namespace

KeptLines::KeptLines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines_.push_back({std::string(text), false});
            break;
        }
        // "a\r\nb" becomes "a\r" (ended) and "b" (not ended); "a\n" leaves nothing for another
        // round, so it is one line.
        lines_.push_back({std::string(text.substr(0, end)), true});
        text.remove_prefix(end + 1);
    }
}

void KeptLines::replace(std::size_t index, const std::string& line) {
    Line& kept = lines_.at(index);
    std::string made = line;
    if (index == 0 && std::string_view(kept.text).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        made.insert(0, kByteOrderMark);
    }
    if (endsInReturn(kept.text)) {
        made += '\r';
    }
    kept.text = made;
}

void KeptLines::append(const std::string& line) {
    // Read before the last line is ended below, since the first line may be that same line.
    // Appending "c" to "a\r\nb" gives "a\r\nb\r\nc\r\n".
    const bool windows = !lines_.empty() && lines_.front().ended && endsInReturn(lines_.front().text);
    if (!lines_.empty() && !lines_.back().ended) {
        if (windows) {
            lines_.back().text += '\r';
        }
        lines_.back().ended = true;
    }
    lines_.push_back({windows ? line + '\r' : line, true});
}

std::string KeptLines::text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        if (line.ended) {
            text += '\n';
        }
    }
    return text;
}

} // namespace Torv
