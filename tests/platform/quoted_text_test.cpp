// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Outside text in a message: whatever bytes it holds, the quote is one line of
// printable text, the terminal is given no control to obey, and a long quote is cut
// short without splitting a character.
#include "platform/quoted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Torv::quotedText;

TEST(QuotedText, ControlsAndBrokenBytesAreEscapedAndLettersKept) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"plain name.rec", "plain name.rec"},
        {"", ""},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"line\nfake: second line\r", "line\\nfake: second line\\r"},
        {std::string("cut\0here", 8), "cut\\x00here"},
        {"tab\there", "tab\\there"},
        {"a\\x1b", "a\\\\x1b"}, // a backslash of the text cannot pose as an escape
        {"\x7f", "\\x7f"},
        {"z\xc3\xa1znam \xe2\x82\xac \xf0\x9f\x8e\xae", "z\xc3\xa1znam \xe2\x82\xac \xf0\x9f\x8e\xae"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"}, // the one-character CSI
        {"abc\xe2\x80\xae"
         "cer.exe",
         "abc\\u202ecer.exe"}, // right-to-left override
        {"a\xe2\x80\xa8"
         "b",
         "a\\u2028b"}, // line separator
        {"a\xd8\x9c"
         "b",
         "a\\u061cb"}, // Arabic letter mark
        {"\xef\xbb\xbf"
         "name",
         "\\ufeffname"}, // byte order mark
        {"ad\xe2\x80\x8b"
         "min",
         "ad\\u200bmin"}, // zero-width space
        {"a\xe2\x80\x8d\xe2\x80\x8f"
         "b",
         "a\\u200d\\u200fb"}, // zero-width joiner, right-to-left mark
        {"a\xe2\x81\xa0\xe2\x81\xa4"
         "b",
         "a\\u2060\\u2064b"}, // word joiner, invisible plus
        {"soft\xc2\xad"
         "hyphen",
         "soft\\u00adhyphen"},
        {"tag\xf3\xa0\x80\x81\xf3\xa0\x81\xbf", "tag\\U000e0001\\U000e007f"}, // language tag, cancel tag
        {"v\xef\xb8\x8f", "v\\ufe0f"},                                        // variation selector
        {"\xe2\x80\x8a\xe2\x81\x9f\xd8\x9b\xef\xbb\xbe\xc2\xae",
         "\xe2\x80\x8a\xe2\x81\x9f\xd8\x9b\xef\xbb\xbe\xc2\xae"}, // their neighbours show, and stay
        {"\xff\xfe", "\\xff\\xfe"},                               // no UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                               // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                      // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},                               // a character cut off
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotedText(c.text), c.quoted) << ::testing::PrintToString(c.text);
    }
}

TEST(QuotedText, ALongQuoteIsCutShortBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef..."},
        {"ab\x1b"
         "cd",
         4, "ab..."}, // an escape is never cut in half
        {"ab\xc3\xa1"
         "cd",
         3, "ab..."}, // nor a letter of two bytes
        {"ab\xc3\xa1"
         "cd",
         4, "ab\xc3\xa1..."},
        {std::string(1 << 20, '\0'), 8, "\\x00\\x00..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotedText(c.text, c.limit), c.quoted) << ::testing::PrintToString(c.text);
    }
    EXPECT_EQ(quotedText(std::string(1000, 'a')), std::string(Torv::kQuoteLength, 'a') + "...");
}

TEST(QuotedText, NoByteOfAnyTextReachesTheMessageAsAControl) {
    // Every byte value, alone and after the lead byte of a longer character.
    for (int lead : {-1, 0xc2, 0xe2, 0xf0}) {
        std::string text;
        for (int byte = 0; byte < 256; ++byte) {
            if (lead >= 0) {
                text += static_cast<char>(lead);
            }
            text += static_cast<char>(byte);
        }
        const std::string quoted = quotedText(text, 1 << 16);
        for (const char c : quoted) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x20 && u != 0x7f) << "control byte " << int(u) << " after lead " << lead;
        }
        EXPECT_EQ(quoted.find("\xc2\x9b"), std::string::npos);
        EXPECT_EQ(quoted.find("\xc2\x85"), std::string::npos);
    }
}

} // namespace
