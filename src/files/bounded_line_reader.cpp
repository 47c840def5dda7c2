// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bounded_line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace Torv {

// Cuts the bytes of a descriptor or a text into lines through one fixed buffer; a negative
// descriptor selects the text. next gathers a line from as many buffers as it spans, and fill
// loads another once start_ has reached end_. After an unfinished or too long line, or the end,
// next gives only End, while restIsOnly can still read on from start_.
BoundedLineReader::BoundedLineReader(int fd, std::size_t maxLine) : fd_(fd), maxLine_(maxLine) {}

BoundedLineReader::BoundedLineReader(std::string_view text, std::size_t maxLine) : text_(text), maxLine_(maxLine) {}

bool BoundedLineReader::fill() {
    if (atEnd_) {
        return false;
    }
    // The buffer is overwritten from its beginning, so callers come here only once everything up
    // to end_ is used.
    start_ = 0;
    end_ = 0;
    if (fd_ < 0) {
        const std::size_t count = std::min(buffer_.size(), text_.size());
        std::copy_n(text_.data(), count, buffer_.data());
        text_.remove_prefix(count);
        end_ = count;
    } else {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
            // Kept at once, because building the message below may change errno.
            const int error = errno;
            // A signal broke into the read before any byte came, so it is simply tried again.
            if (got < 0 && error == EINTR) {
                continue;
            }
            if (got < 0) {
                throw std::runtime_error("reading stopped in line " + std::to_string(lineNumber_) + ": " +
                                         std::strerror(error));
            }
            end_ = static_cast<std::size_t>(got);
            break;
        }
    }
    atEnd_ = end_ == 0;
    return !atEnd_;
}

BoundedLineReader::Result BoundedLineReader::next(std::string& line) {
    line.clear();
    if (stopped_) {
        return Result::End;
    }
    if (lineNumber_ == std::numeric_limits<int>::max()) {
        // The readers bound their lines far below this; the count itself never wraps.
        stopped_ = true;
        throw std::runtime_error("more than " + std::to_string(lineNumber_) + " lines, more than any file here holds");
    }
    ++lineNumber_;
    for (;;) {
        if (start_ == end_ && !fill()) {
            stopped_ = true;
            if (line.empty()) {
                // Nothing followed the last newline, so no line is counted: "a\n" gives one Line
                // and then End with the number still 1, while "a" alone gives Unfinished.
                --lineNumber_;
                return Result::End;
            }
            return Result::Unfinished;
        }
        const char* from = buffer_.data() + start_;
        const std::size_t available = end_ - start_;
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', available));
        const std::size_t length = newline ? static_cast<std::size_t>(newline - from) : available;
        // The newline is not counted, so a line of exactly maxLine_ bytes still passes. With a
        // bound of 10, 8 bytes held and 5 more found, 2 are taken and 3 stay in the buffer for
        // restIsOnly. line never exceeds the bound, so the subtraction cannot wrap.
        if (line.size() + length > maxLine_) {
            const std::size_t taken = maxLine_ - line.size();
            line.append(from, taken);
            start_ += taken;
            stopped_ = true;
            return Result::TooLong;
        }
        line.append(from, length);
        start_ += length;
        if (newline) {
            ++start_;
            return Result::Line;
        }
    }
}

bool BoundedLineReader::restIsOnly(char byte) {
    stopped_ = true;
    do {
        const char* from = buffer_.data() + start_;
        const char* to = buffer_.data() + end_;
        const char* other = std::find_if(from, to, [byte](char c) { return c != byte; });
        if (other != to) {
            // Left on the byte that differs, so another call would begin with it.
            start_ += static_cast<std::size_t>(other - from);
            return false;
        }
        start_ = end_;
    } while (fill());
    return true;
}

} // namespace Torv
