// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multimedia library writes its own messages to sf::err() (an image it could not
// save, a file it could not open), with names from outside in them as they came. Each
// program sends them through here, so they reach standard error quoted like our own.
// Its words on vertical sync, which it says for every window it opens, are held back:
// the game says its own where a player asked for vertical sync and cannot have it.
#include <ostream>
#include <streambuf>
#include <string>

namespace Torv {

// The longest line of the library's that is shown whole, in bytes, escapes included.
constexpr std::size_t kLibraryLineLength = 500;

// A stream buffer that hands every message written to it on to `out` as quotedText()
// makes it, one line each. A message ends where a newline is flushed (std::endl); one
// that grows past kLibraryLineLength is passed on there and the rest of it dropped.
// Messages may come from any thread.
class QuotingLineBuffer : public std::streambuf {
public:
    explicit QuotingLineBuffer(std::ostream& out);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    void take(char c);
    void show();

    std::ostream& out_;
    std::string line_;
    bool cut_ = false;
    bool endsLine_ = false; // the last character taken was a newline
};

// From now on, sf::err() goes to standard error through a QuotingLineBuffer. Once in
// a program is enough; again does nothing.
void quoteLibraryMessages();

// How many times the library has said, since the program began, that it could not set
// vertical sync ("not supported" is said once a run at most, "failed" each time). A
// QuotingLineBuffer counts them here instead of passing them on.
int verticalSyncRefusals();
// Whether one of them was that the display cannot set it at all: said once, it holds
// for the rest of the run.
bool verticalSyncUnsupported();

} // namespace Torv
