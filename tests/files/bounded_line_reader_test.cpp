// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of outside input, from a file or from memory alike: split where they end, the
// last one reported when the input ends inside it, and a line past the bound stopped
// there, never held whole.
#include "files/bounded_line_reader.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Torv::BoundedLineReader;
using Result = BoundedLineReader::Result;

// What one call of `next` leaves behind: its result, the text in the caller's string and the
// reader's line number after the call. The number counts lines begun, so input ending inside its
// third line gives 3, and `End` leaves the number as it was: 2 after "one\ntwo\n", 0 for empty
// input.
struct Step {
    Result result;
    std::string line;
    int number;
};

// Calls `next` until it gives `End` and keeps that last step too, so the cases also pin what
// follows the final line. One string serves every call: the empty text expected with `End` shows
// that `next` clears what the line before left there.
std::vector<Step> readAll(BoundedLineReader& reader) {
    std::vector<Step> steps;
    std::string line;
    for (;;) {
        const Result result = reader.next(line);
        steps.push_back({result, line, reader.lineNumber()});
        if (result == Result::End) {
            return steps;
        }
    }
}

TEST(BoundedLineReader, SplitsLinesAndStopsAtTheBoundFromAFileAsFromMemory) {
    struct Case {
        std::string input;
        std::size_t bound;
        std::vector<Step> steps;
    };
    const std::string wide(20000, 'w'); // longer than the reader's buffer
    // The bound counts the bytes before the line break: with 8, "12345678\n" is a whole line,
    // while "123456789" gives its first eight bytes as `TooLong`. After that comes `End`, so
    // "never" is not reported although it is a short line of its own.
    const std::vector<Case> cases = {
        {"", 8, {{Result::End, "", 0}}},
        {"one\ntwo\n", 8, {{Result::Line, "one", 1}, {Result::Line, "two", 2}, {Result::End, "", 2}}},
        {"\n\nx",
         8,
         {{Result::Line, "", 1}, {Result::Line, "", 2}, {Result::Unfinished, "x", 3}, {Result::End, "", 3}}},
        {"12345678\n", 8, {{Result::Line, "12345678", 1}, {Result::End, "", 1}}},
        {"12345678", 8, {{Result::Unfinished, "12345678", 1}, {Result::End, "", 1}}},
        {"ok\n123456789\nnever\n",
         8,
         {{Result::Line, "ok", 1}, {Result::TooLong, "12345678", 2}, {Result::End, "", 2}}},
        {std::string(40000, 'a') + "\n", 8, {{Result::TooLong, "aaaaaaaa", 1}, {Result::End, "", 1}}},
        {std::string("a\0b\n", 4), 8, {{Result::Line, std::string("a\0b", 3), 1}, {Result::End, "", 1}}},
        {"x\n" + wide + "\ny",
         30000,
         {{Result::Line, "x", 1}, {Result::Line, wide, 2}, {Result::Unfinished, "y", 3}, {Result::End, "", 3}}},
    };
    Torv::Test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input.substr(0, 40)));
        const std::string path = dir.path() + "/input";
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before it is opened for reading. Each case overwrites the same path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.input;
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        BoundedLineReader fromFile(fd, c.bound);
        // The view takes its length from the string, so the zero byte in "a\0b\n" does not cut the
        // input short.
        BoundedLineReader fromMemory(std::string_view(c.input), c.bound);
        for (BoundedLineReader* reader : {&fromFile, &fromMemory}) {
            const std::vector<Step> steps = readAll(*reader);
            // This has to stop the test on a mismatch, because the loop below indexes the expected
            // steps by the count of the actual ones.
            ASSERT_EQ(steps.size(), c.steps.size());
            for (std::size_t i = 0; i < steps.size(); ++i) {
                EXPECT_EQ(steps[i].result, c.steps[i].result) << "step " << i;
                EXPECT_EQ(steps[i].line, c.steps[i].line) << "step " << i;
                EXPECT_EQ(steps[i].number, c.steps[i].number) << "step " << i;
            }
        }
        ::close(fd);
    }
}

TEST(BoundedLineReader, AnEndlessLineIsStoppedAtTheBoundWithoutReadingOn) {
    // /dev/zero never ends: a reader that held the line whole would never return.
    const int fd = ::open("/dev/zero", O_RDONLY);
    ASSERT_GE(fd, 0);
    BoundedLineReader reader(fd, 100000);
    std::string line;
    EXPECT_EQ(reader.next(line), Result::TooLong);
    EXPECT_EQ(line.size(), 100000u);
    // `TooLong` is final: the device still has bytes to give, yet the next call reports the end.
    EXPECT_EQ(reader.next(line), Result::End);
    ::close(fd);
}

TEST(BoundedLineReader, ASystemThatCannotReadOnIsReportedWithTheLine) {
    // A folder opens, but reading it fails as a failing disk would.
    Torv::Test::TempDir dir;
    const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    BoundedLineReader reader(fd, 100);
    std::string line;
    try {
        reader.next(line);
        ADD_FAILURE() << "read a folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "reading stopped in line 1: Is a directory");
    }
    ::close(fd);
}

TEST(BoundedLineReader, TheRestIsCheckedToTheEndWithoutBeingHeld) {
    struct Case {
        std::string text;
        Result first; // what `next` gives after the whole line "a"
        bool onlyZeros;
    };
    const std::string zeros(1 << 20, '\0');
    // With the bound of 16 used below, `next` stops inside the zeros, and `restIsOnly` has to
    // judge what lies beyond. In the last case the "x" comes after 20 zeros, past the part `next`
    // returned. A closing line break counts as a byte other than zero, and a rest with nothing in
    // it counts as only zeros.
    const std::vector<Case> cases = {
        {"a\n", Result::End, true},
        {"a\n" + zeros.substr(0, 5), Result::Unfinished, true},
        {"a\n" + zeros, Result::TooLong, true},
        {"a\n" + zeros + "x", Result::TooLong, false},
        {"a\n" + zeros + "\n", Result::TooLong, false},
        {"a\n" + zeros.substr(0, 20) + "x" + zeros.substr(0, 20), Result::TooLong, false},
    };
    Torv::Test::TempDir dir;
    const std::string path = dir.path() + "/input";
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // The descriptor is read in the first pass alone and is not rewound; the second pass reads
        // from memory, so the position left behind does not matter.
        for (int from = 0; from < 2; ++from) {
            SCOPED_TRACE(std::to_string(c.text.size()) + (from ? " bytes from memory" : " bytes from the file"));
            BoundedLineReader fromFile(fd, 16);
            BoundedLineReader fromMemory(std::string_view(c.text), 16);
            BoundedLineReader& reader = from ? fromMemory : fromFile;
            std::string line;
            ASSERT_EQ(reader.next(line), Result::Line);
            EXPECT_EQ(reader.next(line), c.first);
            EXPECT_EQ(reader.restIsOnly('\0'), c.onlyZeros);
            EXPECT_EQ(reader.next(line), Result::End);
        }
        ::close(fd);
    }
}

} // namespace
