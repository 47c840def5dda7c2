// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shared/new_image_file.h"

#include "files/new_file.h"
#include "platform/quoted_text.h"

#include <errno.h>

#include <algorithm>
#include <iostream>

namespace Torv {

namespace {

// The library writes the picture and says it did even when closing the file failed (a
// full disk, a file size limit) and it lost its end: what it wrote is read back.
bool saveWhole(const sf::Image& picture, const std::string& path) {
    sf::Image written;
    return picture.saveToFile(path) && written.loadFromFile(path) && written.getSize() == picture.getSize() &&
           std::equal(picture.getPixelsPtr(), picture.getPixelsPtr() + picture.getSize().x * picture.getSize().y * 4,
                      written.getPixelsPtr());
}

} // namespace

std::string writeNewImage(const sf::Image& picture, const std::string& path) {
    const std::string written =
        writeNewFile(path, [&](const std::string& privatePath) { return saveWhole(picture, privatePath); });
    if (written != path) {
        std::cerr << program_invocation_short_name << ": " << quotedText(path, kPathQuoteLength)
                  << " already exists, and a picture never replaces a file: this one is "
                  << quotedText(written, kPathQuoteLength) << '\n';
    }
    return written;
}

} // namespace Torv
