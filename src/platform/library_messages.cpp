// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/library_messages.h"

#include "platform/quoted_text.h"

#include <SFML/System/Err.hpp>

#include <atomic>
#include <iostream>
#include <mutex>

namespace Torv {

namespace {

constexpr char kVsyncUnsupported[] = "Setting vertical sync not supported";
constexpr char kVsyncFailed[] = "Setting vertical sync failed";

std::atomic<int> vsyncRefusals{0};
std::atomic<bool> vsyncUnsupported{false};

// The audio library's streaming thread may write a message while the main thread does.
std::mutex& linesLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

QuotingLineBuffer::QuotingLineBuffer(std::ostream& out) : out_(out) {}

QuotingLineBuffer::int_type QuotingLineBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const std::lock_guard<std::mutex> hold(linesLock());
    take(traits_type::to_char_type(c));
    return c;
}

std::streamsize QuotingLineBuffer::xsputn(const char* text, std::streamsize count) {
    const std::lock_guard<std::mutex> hold(linesLock());
    for (std::streamsize i = 0; i < count; ++i) {
        take(text[i]);
    }
    return count;
}

int QuotingLineBuffer::sync() {
    const std::lock_guard<std::mutex> hold(linesLock());
    // The library ends each message with std::endl: a newline, then a flush. A newline
    // that no flush follows is part of the message (a name with one in it), and is
    // shown escaped like any other control.
    if (!endsLine_) {
        return 0;
    }
    if (!cut_) {
        line_.pop_back();
        if (line_ == kVsyncUnsupported || line_ == kVsyncFailed) {
            vsyncUnsupported = vsyncUnsupported || line_ == kVsyncUnsupported;
            ++vsyncRefusals;
        } else {
            show();
        }
    }
    line_.clear();
    cut_ = false;
    endsLine_ = false;
    return 0;
}

void QuotingLineBuffer::take(char c) {
    endsLine_ = c == '\n';
    if (cut_) {
        return;
    }
    line_ += c;
    // Past what a quote shows, the rest of the line would be cut anyway: it is shown
    // now and not kept, so no message takes more memory than that.
    if (line_.size() > kLibraryLineLength + 1) {
        show();
        line_.clear();
        cut_ = true;
    }
}

void QuotingLineBuffer::show() {
    out_ << quotedText(line_, kLibraryLineLength) << '\n';
    out_.flush();
}

void quoteLibraryMessages() {
    // Never destroyed: the library may still write as the program's statics go.
    static QuotingLineBuffer* const buffer = [] {
        auto* made = new QuotingLineBuffer(std::cerr);
        sf::err().rdbuf(made);
        return made;
    }();
    (void)buffer;
}

int verticalSyncRefusals() {
    return vsyncRefusals;
}

bool verticalSyncUnsupported() {
    return vsyncUnsupported;
}

} // namespace Torv
