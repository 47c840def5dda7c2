// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines of a file from outside, one at a time, none longer than a bound: the readers
// of recordings and replay scripts take their input through it, so that no input,
// however long its lines or however large the file, makes them take more memory than
// one line and one buffer.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Torv {

class BoundedLineReader {
public:
    enum class Result {
        Line,       // a whole line, its end taken off
        Unfinished, // the input ends inside this line
        TooLong,    // the line goes on past the bound; `line` holds its start
        End,        // nothing more
    };

    // Reads from the descriptor `fd`, which stays the caller's.
    BoundedLineReader(int fd, std::size_t maxLine);
    // Reads the bytes of `text`, which must outlive the reader.
    BoundedLineReader(std::string_view text, std::size_t maxLine);

    // The next line into `line`. Throws std::runtime_error ("reading stopped in line
    // N: the reason") when the system cannot read on, or past the most lines an int
    // counts.
    // After TooLong or End, nothing more is read but by restIsOnly.
    Result next(std::string& line);

    // Whether everything after what `next` gave, to the end of the input, is the byte
    // `byte` (true when nothing is left): after TooLong, the rest of that line counts too.
    // Reads it all, a buffer at a time, so any length takes no more memory; throws as
    // `next` does. Nothing is read by `next` after it.
    bool restIsOnly(char byte);

    // The number of the line `next` gave last, counting from 1.
    int lineNumber() const { return lineNumber_; }

private:
    bool fill();

    int fd_ = -1;
    std::string_view text_;
    std::size_t maxLine_;
    std::array<char, 16384> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool stopped_ = false;
    int lineNumber_ = 0;
};

} // namespace Torv
