// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shared/new_image_file.h"

#include "platform/new_file.h"
#include "platform/quoted_text.h"

#include <errno.h>

#include <iostream>

namespace Torv {

std::string writeNewImage(const sf::Image& picture, const std::string& path) {
    const std::string written =
        writeNewFile(path, [&](const std::string& privatePath) { return picture.saveToFile(privatePath); });
    if (written != path) {
        std::cerr << program_invocation_short_name << ": " << quotedText(path, kPathQuoteLength)
                  << " already exists, and a picture never replaces a file: this one is "
                  << quotedText(written, kPathQuoteLength) << '\n';
    }
    return written;
}

} // namespace Torv
