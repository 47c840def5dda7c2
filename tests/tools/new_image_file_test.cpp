// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A picture the tools write is there whole or not at all: the image library reports
// success even when the end of the file was lost as it closed it (a full disk, a file
// size limit), so what it wrote is read back before the picture takes its name.
#include "tools/shared/new_image_file.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace {

sf::Image noise() {
    sf::Image image;
    image.create(64, 64);
    unsigned value = 1;
    for (unsigned y = 0; y < 64; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            value = value * 1103515245u + 12345u;
            image.setPixel(x, y, sf::Color(value >> 24, value >> 16, value >> 8));
        }
    }
    return image;
}

TEST(NewImageFile, APictureIsWrittenWholeOrNotAtAll) {
    Torv::Test::TempDir dir;
    const sf::Image picture = noise();
    const std::string whole = dir.path() + "/whole.png";
    EXPECT_EQ(Torv::writeNewImage(picture, whole), whole);
    sf::Image read;
    ASSERT_TRUE(read.loadFromFile(whole));
    EXPECT_EQ(read.getSize(), picture.getSize());

    // Files may grow to 1 KiB while the picture is written: far less than it takes.
    const std::string cut = dir.path() + "/cut.png";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1024, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        Torv::writeNewImage(picture, cut);
    } catch (const std::runtime_error& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "cannot write " + cut);
    EXPECT_FALSE(std::filesystem::exists(cut));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"whole.png"}) << "the half picture was left";
}

} // namespace
