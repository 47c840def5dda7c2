// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/installed_game.h"

#include "assets/resource_ids.h"
#include "support/player_game.h"
#include "support/test_paths.h"
#include "support/x11_session.h"
#include "support/x_command.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

// After GoogleTest: Xlib's macros (None, Bool, Status) must not reach its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Torv::Test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string desktopEntryValue(const std::string& desktopFile, const std::string& key) {
    std::istringstream lines(readFile(desktopFile));
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[')
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

PixelSize pngSize(const std::string& path) {
    const std::string bytes = readFile(path);
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    auto bigEndian = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

std::string assetPath(int id) {
    const fs::path assets = fs::path(sourceDir().empty() ? "." : sourceDir()) / "assets";
    std::istringstream lines(readFile((assets / "ostravel.rc").string()));
    const std::regex entry(R"(^\s*(\d+)\s+RCDATA\s+"([^"]+)\"\s*$)");
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, entry) && std::stoi(match[1]) == id)
            return (assets / match[2].str()).string();
    }
    return {};
}

const std::vector<unsigned>& iconSizes() {
    static const std::vector<unsigned> sizes{16, 24, 32, 48, 64, 128, 256};
    return sizes;
}

namespace {

// The Exec line without the field codes (%f, %U, ...) that a launcher would fill in.
std::string execCommand(const std::string& exec) {
    return std::regex_replace(exec, std::regex(R"(\s*%[a-zA-Z])"), "");
}

// The title card as the 640 by 400 window shows it: the 320 by 200 picture doubled.
sf::Image scaledTo(const sf::Image& picture, sf::Vector2u size) {
    sf::Image scaled;
    scaled.create(size.x, size.y);
    const sf::Vector2u from = picture.getSize();
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            sf::Color c = picture.getPixel(x * from.x / size.x, y * from.y / size.y);
            // The card is drawn over opaque black.
            c = sf::Color(c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255);
            scaled.setPixel(x, y, c);
        }
    return scaled;
}

// Share of 16 by 16 blocks whose mean colours differ by more than `tolerance` (summed
// over the channels): whether the picture is smoothed when the window scales the view up
// moves single pixels at edges, not the colour of a block.
double differingBlocks(const sf::Image& shown, const sf::Image& expected, int tolerance) {
    if (shown.getSize() != expected.getSize())
        return 1.0;
    constexpr unsigned kBlock = 16;
    unsigned blocks = 0, differing = 0;
    for (unsigned y = 0; y + kBlock <= shown.getSize().y; y += kBlock)
        for (unsigned x = 0; x + kBlock <= shown.getSize().x; x += kBlock) {
            ++blocks;
            if (colourDistance(meanColour(shown, x, y, kBlock, kBlock), meanColour(expected, x, y, kBlock, kBlock)) >
                tolerance)
                ++differing;
        }
    return blocks ? static_cast<double>(differing) / blocks : 1.0;
}

// Whether the window shows the title card: nearly every block has the card's colour.
// The top of the card: its picture holds the logo, the story and how to play, while the
// controls below are drawn by the game from the keys in force.
sf::Image topOf(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    sf::Image top;
    top.create(size.x, size.y * 3 / 5);
    top.copy(image, 0, 0, sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y * 3 / 5)));
    return top;
}

bool showsCard(const sf::Image& shown, const sf::Image& card) {
    return differingBlocks(topOf(shown), topOf(scaledTo(card, shown.getSize())), 24) < 0.02;
}

// Whether the window has moved on from the card: a good part of it has changed.
bool movedOnFrom(const sf::Image& shown, const sf::Image& card) {
    return differingBlocks(shown, scaledTo(card, shown.getSize()), 24) > 0.25;
}

std::string windowClass(Display* display, Window window) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(display, window, &hint)) {
        if (hint.res_class)
            name = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

struct WindowIcon {
    unsigned long width = 0;
    unsigned long height = 0;
    bool complete = false;  // the property holds width × height pixels
    bool anyOpaque = false; // at least one pixel can be seen
};

// The icon that task bars show: _NET_WM_ICON, width, height, then ARGB pixels.
WindowIcon windowIcon(Display* display, Window window) {
    WindowIcon icon;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, property, 0, 1L << 24, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) != Success ||
        !data)
        return icon;
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    if (format == 32 && count >= 2) {
        icon.width = values[0];
        icon.height = values[1];
        icon.complete = count >= 2 + icon.width * icon.height;
        for (unsigned long i = 2; icon.complete && i < 2 + icon.width * icon.height; ++i)
            icon.anyOpaque = icon.anyOpaque || ((values[i] >> 24) & 0xff) != 0;
    }
    XFree(data);
    return icon;
}

void xdotool(const std::string& args) {
    const CommandResult result = runXCommand("xdotool " + args);
    EXPECT_EQ(result.status, 0) << "xdotool " << args << ": " << result.output;
}

std::string listing(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += " " + name;
    return text.empty() ? " (nothing)" : text;
}

} // namespace

void expectInstalledGamePlays(const std::string& desktopFile, const std::string& binDir,
                              const std::string& artefactName) {
    const std::string exec = execCommand(desktopEntryValue(desktopFile, "Exec"));
    ASSERT_FALSE(exec.empty()) << desktopFile << " has no Exec line";

    sf::Image titleCard;
    ASSERT_TRUE(titleCard.loadFromFile(assetPath(Res::kTitleCard))) << "title card not found in the source tree";

    TempDir temporary; // the game's TMPDIR
    TempDir working;   // its working directory: far from the source tree and the build
    const char* path = std::getenv("PATH");
    // A launcher runs the Exec line through the user's PATH, in which the installed
    // bin directory comes first.
    GameProcess game("/bin/sh", {"-c", "cd \"$1\" && exec " + exec, "sh", working.path()},
                     {{"PATH", binDir + ":" + (path ? path : "/usr/bin:/bin")},
                      {"TMPDIR", temporary.path()},
                      {"ALSOFT_DRIVERS", "null"}});

    X11Session x11;
    const std::optional<Window> window = x11.waitForWindow("Ostravel", 30s);
    ASSERT_TRUE(window.has_value()) << "no window titled Ostravel; the game said:\n" << game.stderrText();

    sf::Image shown;
    const bool titleShown = waitUntil(
        [&] {
            shown = x11.grabWindow(*window);
            return showsCard(shown, titleCard);
        },
        15s);
    if (!titleShown) {
        ADD_FAILURE() << "the window does not show the title card; see "
                      << saveArtefact(shown, artefactName + "-title-actual") << " and "
                      << saveArtefact(scaledTo(titleCard, shown.getSize()), artefactName + "-title-expected");
    }

    const std::string expectedClass = desktopEntryValue(desktopFile, "StartupWMClass");
    EXPECT_FALSE(expectedClass.empty()) << desktopFile << " does not name the window's class";
    EXPECT_EQ(windowClass(x11.display(), *window), expectedClass)
        << "the task bar cannot pair the window with its menu entry";

    const WindowIcon icon = windowIcon(x11.display(), *window);
    EXPECT_GE(icon.width, 16u) << "the window carries no icon for the task bar";
    EXPECT_EQ(icon.width, icon.height);
    EXPECT_TRUE(icon.complete);
    EXPECT_TRUE(icon.anyOpaque) << "the window's icon is fully transparent";

    // While it plays, the game has written its music file and nothing else.
    const std::vector<std::string> written = temporary.entries();
    ASSERT_EQ(written.size(), 1u) << "TMPDIR holds:" << listing(written);
    const fs::path musicFile = fs::path(temporary.path()) / written.front();
    struct stat info {};
    ASSERT_EQ(stat(musicFile.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_GT(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the music file must be readable by its owner only";
    EXPECT_TRUE(working.entries().empty()) << "the working directory holds:" << listing(working.entries());

    // Keys go to the window with the focus; there is no window manager to give it.
    xdotool("windowfocus --sync " + std::to_string(*window));
    // A press alone leaves the card up; the release passes it.
    keyDown("space");
    sleepFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(showsCard(x11.grabWindow(*window), titleCard)) << "a key press passed the title card";
    keyUp("space");
    const bool titlePassed = waitUntil(
        [&] {
            shown = x11.grabWindow(*window);
            return movedOnFrom(shown, titleCard);
        },
        15s);
    EXPECT_TRUE(titlePassed) << "a key release did not pass the title card; see "
                             << saveArtefact(shown, artefactName + "-after-release");

    // Escape during play ends the game at once, with no card.
    tapKey("Escape");
    const std::optional<int> status = game.waitExit(kEndsBeforeAnyCard);
    ASSERT_TRUE(status.has_value()) << "Escape did not end the game at once";
    EXPECT_EQ(*status, 0) << game.stderrText();
    EXPECT_TRUE(temporary.entries().empty()) << "left in TMPDIR:" << listing(temporary.entries());
    EXPECT_TRUE(working.entries().empty()) << "left in the working directory:" << listing(working.entries());
}

} // namespace Torv::Test
