// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen in the real game on its own X display: F11 and Alt+Enter make the
// window the size of the screen and bring it back to the same size and place; the
// toggle keys never pass the title card; --fullscreen starts full screen; and in play
// the light stays on the hero in the middle of the screen.
#include "support/game_screen.h"
#include "support/processes.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

struct Geometry {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    bool operator==(const Geometry& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.width << 'x' << g.height << '+' << g.x << '+' << g.y;
}

class Fullscreen : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& args) {
        game = std::make_unique<support::GameProcess>(support::binDir() + "/ostravel", args,
                                                      std::map<std::string, std::string>{{"TMPDIR", tmp.path()}});
        findWindow();
        ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 20s))
            << "title card not shown, see " << support::saveArtefact(x.grabScreen(), name() + "_no_title");
    }
    void findWindow() {
        const auto found = x.waitForWindow("Ostravel", 20s);
        ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << game->stderrText();
        window = *found;
    }
    Geometry geometry() {
        XWindowAttributes attributes{};
        ::Window child = 0;
        Geometry g;
        if (!XGetWindowAttributes(x.display(), window, &attributes) ||
            !XTranslateCoordinates(x.display(), window, DefaultRootWindow(x.display()), 0, 0, &g.x, &g.y, &child)) {
            return {};
        }
        g.width = static_cast<unsigned>(attributes.width);
        g.height = static_cast<unsigned>(attributes.height);
        return g;
    }
    // What the desktop knows the window by: its title, class and icon.
    std::string identity() {
        std::string text;
        char* title = nullptr;
        if (XFetchName(x.display(), window, &title) && title) {
            text += std::string("title=") + title;
            XFree(title);
        }
        XClassHint hint{};
        if (XGetClassHint(x.display(), window, &hint)) {
            text += std::string(" class=") + hint.res_name + "/" + hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom icon = XInternAtom(x.display(), "_NET_WM_ICON", False);
        if (XGetWindowProperty(x.display(), window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            if (items == 2) {
                const auto* size = reinterpret_cast<const unsigned long*>(data);
                text += " icon=" + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            }
            XFree(data);
        }
        return text;
    }
    Geometry screen() {
        const int number = DefaultScreen(x.display());
        return {0, 0, static_cast<unsigned>(DisplayWidth(x.display(), number)),
                static_cast<unsigned>(DisplayHeight(x.display(), number))};
    }
    // The window the game opens with: 640x400, in the middle of the screen.
    Geometry windowedAtStart() {
        const Geometry all = screen();
        return {std::max(0, (static_cast<int>(all.width) - 640) / 2),
                std::max(0, (static_cast<int>(all.height) - 400) / 2), 640, 400};
    }
    // Presses the keys and waits for the window, made anew, to take `expected`.
    void toggleTo(const std::string& keys, const Geometry& expected) {
        support::keyDown(keys);
        support::sleepFor(100ms);
        support::keyUp(keys);
        const bool reached = support::waitUntil(
            [&] {
                const auto found = x.waitForWindow("Ostravel", 0ms);
                if (found) {
                    window = *found;
                }
                return found && geometry() == expected;
            },
            15s);
        ASSERT_TRUE(reached) << keys << ": the window is " << geometry() << ", not " << expected;
    }
    // The window made anew takes the game's title and class at once, and its icon a
    // moment later: SFML maps a new window before the game can give it the icon.
    void expectIdentity(const std::string& known, const char* where) {
        support::waitUntil([&] { return identity() == known; }, 5s);
        EXPECT_EQ(identity(), known) << where;
    }
    void expectCleanExit() {
        const auto status = game->waitExit(20s);
        ASSERT_TRUE(status) << "the game did not end";
        EXPECT_EQ(*status, 0) << game->stderrText();
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
    }
    std::string name() const { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    support::TempDir tmp;
    support::X11Session x;
    std::unique_ptr<support::GameProcess> game;
    support::Window window = 0;
};

// Mean brightness (sum of channels) of a square of the picture around a point given
// as fractions of its size.
int brightness(const sf::Image& picture, double fx, double fy) {
    const unsigned side = picture.getSize().y / 10;
    const unsigned left = static_cast<unsigned>(fx * picture.getSize().x) - side / 2;
    const unsigned top = static_cast<unsigned>(fy * picture.getSize().y) - side / 2;
    const sf::Color c = support::meanColour(picture, left, top, side, side);
    return c.r + c.g + c.b;
}

} // namespace

TEST_F(Fullscreen, TheToggleKeysGoFullScreenAndBackAndLeaveTheTitleUp) {
    start({});
    const Geometry windowed = geometry();
    ASSERT_EQ(windowed.width, 640u);
    ASSERT_EQ(windowed.height, 400u);
    const std::string known = identity();
    ASSERT_NE(known.find("title=Ostravel class=ostravel/Ostravel icon="), std::string::npos) << known;

    for (const std::string keys : {"F11", "alt+Return"}) {
        SCOPED_TRACE(keys);
        toggleTo(keys, screen());
        expectIdentity(known, "full screen");
        ASSERT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 10s))
            << "full screen does not show the title card, see "
            << support::saveArtefact(x.grabScreen(), name() + "_full_" + keys);
        toggleTo(keys, windowed);
        expectIdentity(known, "back in a window");
        support::sleepFor(500ms);
        EXPECT_TRUE(support::waitUntil([&] { return support::showsTitle(x, window); }, 10s))
            << "the title card was passed, see " << support::saveArtefact(x.grabScreen(), name() + "_back_" + keys);
    }
    // Any other key's release still passes it.
    support::tapKey("space");
    EXPECT_TRUE(support::waitUntil([&] { return !support::showsTitle(x, window); }, 10s));
    support::tapKey("Escape");
    expectCleanExit();
}

TEST_F(Fullscreen, StartsFullScreenOnRequestAndTheLightFollowsEveryToggle) {
    start({"--fullscreen"});
    ASSERT_EQ(geometry(), screen());
    support::tapKey("space");
    ASSERT_TRUE(support::waitUntil([&] { return !support::showsTitle(x, window); }, 10s));
    // Through a window and back: the light learns each new size.
    toggleTo("F11", windowedAtStart());
    toggleTo("F11", screen());
    support::sleepFor(1s);
    // The hero stands in the middle of the scene, under the light. A light that kept
    // a smaller window's size would sit left of the middle and low.
    const sf::Image full = x.grabWindow(window);
    support::saveArtefact(full, name() + "_play");
    EXPECT_GT(brightness(full, 0.5, 0.55), 2 * brightness(full, 0.25, 0.8))
        << "the light is not in the middle of the screen";

    toggleTo("F11", windowedAtStart());
    support::tapKey("Escape");
    expectCleanExit();
}
