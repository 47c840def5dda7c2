// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The multimedia library's own messages reach standard error quoted like ours: a name
// from outside in them can neither drive the terminal nor fake a line, each message
// stays one line, and a very long one is cut short instead of kept; its words on
// vertical sync are held back.
#include "platform/library_messages.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Torv::QuotingLineBuffer;

TEST(LibraryMessages, EachLineIsQuotedAndALongOneCutShort) {
    struct Case {
        std::string written;
        std::string shown;
    };
    const std::string longLine(Torv::kLibraryLineLength * 3, 'a');
    // Each message as the library writes it, ended with std::endl.
    const std::vector<Case> cases = {
        {"Failed to save image \"\x1b]0;owned\x07x.png\"", "Failed to save image \"\\x1b]0;owned\\x07x.png\"\n"},
        {"a name with\na fake line in it", "a name with\\na fake line in it\n"},
        {"bidi \xe2\x80\xae gnp.exe", "bidi \\u202e gnp.exe\n"},
        {longLine, std::string(Torv::kLibraryLineLength, 'a') + "...\n"},
        {"", "\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        QuotingLineBuffer buffer(out);
        std::ostream library(&buffer);
        library << c.written << std::endl;
        library << "next" << std::endl;
        EXPECT_EQ(out.str(), c.shown + "next\n") << ::testing::PrintToString(c.written);
    }
    // A message not ended yet is not shown in part.
    std::ostringstream out;
    QuotingLineBuffer buffer(out);
    std::ostream library(&buffer);
    library << "not ended\n" << std::flush << "yet";
    EXPECT_EQ(out.str(), "not ended\n");
}

// The library's words on vertical sync are counted, never shown: the game says its own.
TEST(LibraryMessages, VerticalSyncMessagesAreCountedNotShown) {
    std::ostringstream out;
    QuotingLineBuffer buffer(out);
    std::ostream library(&buffer);
    const int before = Torv::verticalSyncRefusals();
    library << "Setting vertical sync failed" << std::endl;
    EXPECT_FALSE(Torv::verticalSyncUnsupported());
    library << "Setting vertical sync not supported" << std::endl;
    library << "Setting vertical sync not supported, really" << std::endl;
    EXPECT_EQ(out.str(), "Setting vertical sync not supported, really\n");
    EXPECT_EQ(Torv::verticalSyncRefusals(), before + 2);
    EXPECT_TRUE(Torv::verticalSyncUnsupported());
}

TEST(LibraryMessages, TheLibrarysOwnMessageAboutAFileNameIsQuoted) {
    std::ostringstream err;
    std::streambuf* const standardError = std::cerr.rdbuf(err.rdbuf());
    Torv::quoteLibraryMessages();
    sf::Image image;
    image.create(2, 2);
    const bool saved = image.saveToFile("/nonexistent\x1b[2J\n/fake line.png");
    std::cerr.rdbuf(standardError);
    ASSERT_FALSE(saved);
    EXPECT_NE(err.str().find("/nonexistent\\x1b[2J\\n/fake line.png"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos) << err.str();
}

} // namespace
