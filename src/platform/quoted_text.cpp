// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quoted_text.h"

#include <cstdio>
#include <utility>

namespace Torv {

namespace {

std::string hexByte(unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    return escaped;
}

// The length of the UTF-8 character that starts at `at` and its code point, or 0 when
// the bytes there are no well-formed character.
std::size_t utf8Character(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3f);
    }
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    if (codePoint < lowest || codePoint > 0x10ffff || surrogate) {
        return 0;
    }
    return length;
}

// Characters that a terminal obeys, or that change the order or the lines of what it
// shows, or that show nothing at all and so can hide or fake a part of a name: the C1
// controls, the line and paragraph separators, the bidirectional marks, embeddings,
// overrides and isolates, and the characters Unicode leaves invisible by default
// (soft hyphen, zero-width spaces and joiners, the byte order mark, fillers, variation
// selectors, tags). Ranges of first and last code point, in order.
constexpr std::pair<char32_t, char32_t> kInvisible[] = {
    {0x80, 0x9f},     {0xad, 0xad},     {0x34f, 0x34f},   {0x61c, 0x61c},     {0x115f, 0x1160},   {0x17b4, 0x17b5},
    {0x180b, 0x180f}, {0x200b, 0x200f}, {0x2028, 0x202e}, {0x2060, 0x206f},   {0x3164, 0x3164},   {0xfe00, 0xfe0f},
    {0xfeff, 0xfeff}, {0xffa0, 0xffa0}, {0xfff0, 0xfffb}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
};

bool invisibleControl(char32_t c) {
    for (const auto& [first, last] : kInvisible) {
        if (c < first) {
            return false;
        }
        if (c <= last) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string quotedText(std::string_view text, std::size_t limit) {
    std::string quoted;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        std::string piece;
        if (c >= 0x20 && c < 0x7f) {
            piece = c == '\\' ? "\\\\" : std::string(1, static_cast<char>(c));
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c < 0x80) {
            piece = hexByte(c);
        } else {
            char32_t codePoint = 0;
            length = utf8Character(text, at, codePoint);
            if (length == 0) {
                length = 1;
                piece = hexByte(c);
            } else if (invisibleControl(codePoint)) {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, codePoint > 0xffff ? "\\U%08x" : "\\u%04x",
                              static_cast<unsigned>(codePoint));
                piece = escaped;
            } else {
                piece.assign(text.substr(at, length));
            }
        }
        if (quoted.size() + piece.size() > limit) {
            quoted += "...";
            break;
        }
        quoted += piece;
        at += length;
    }
    return quoted;
}

} // namespace Torv
