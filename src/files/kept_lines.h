// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a file a player may have written by hand (the settings), as bytes: the
// game changes the few it must and gives back every other line word for word, with
// its own line end, comments, blank lines and lines it could not read included.
#include <string>
#include <string_view>
#include <vector>

namespace Torv {

class KeptLines {
public:
    // Lines end at '\n', as BoundedLineReader counts them: a last line without one is
    // a line, an end after the last line starts none.
    explicit KeptLines(std::string_view text);

    std::size_t size() const { return lines_.size(); }

    // Line `index` (from 0) becomes `line`, keeping its own end ("\r\n" or "\n") and,
    // on the first line, a byte order mark before it.
    void replace(std::size_t index, const std::string& line);
    // `line` after the last, ended as the file's first line is; a last line that had
    // no end is given one first.
    void append(const std::string& line);

    std::string text() const;

private:
    struct Line {
        std::string text; // without its '\n'; a '\r' before it stays here
        bool ended;       // it had its '\n'
    };
    std::vector<Line> lines_;
};

} // namespace Torv
