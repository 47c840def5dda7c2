// The real game under what a desktop does to it: a polite kill while an end card plays,
// the window squeezed to one pixel, blown up past the screen, minimised and restored in
// the middle of play, and a machine with neither a sound card nor a game pad.
#include "support/game_screen.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <sstream>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

// Lines the virtual display makes SFML print whatever the game does: it cannot give
// the 8x antialiasing the window asks for, nor vertical sync.
bool isDisplayNotice(const std::string& line) {
    return line.rfind("Warning: The created OpenGL context", 0) == 0 || line.rfind("Requested: version", 0) == 0 ||
           line.rfind("Created: version", 0) == 0 || line == "Setting vertical sync not supported";
}

std::vector<std::string> otherLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && !isDisplayNotice(line))
            lines.push_back(line);
    }
    return lines;
}

// The picture of a window, brought to the game's 320x200 by block averages, as the
// mean per-channel difference from another picture brought down the same way.
double scaledDistance(const sf::Image& a, const sf::Image& b) {
    const double ax = a.getSize().x / 320.0, ay = a.getSize().y / 200.0;
    const double bx = b.getSize().x / 320.0, by = b.getSize().y / 200.0;
    double total = 0;
    int blocks = 0;
    for (unsigned y = 0; y < 200; y += 8) {
        for (unsigned x = 0; x < 320; x += 8) {
            const sf::Color ca = support::meanColour(a, static_cast<unsigned>(x * ax), static_cast<unsigned>(y * ay),
                                                     static_cast<unsigned>(8 * ax), static_cast<unsigned>(8 * ay));
            const sf::Color cb = support::meanColour(b, static_cast<unsigned>(x * bx), static_cast<unsigned>(y * by),
                                                     static_cast<unsigned>(8 * bx), static_cast<unsigned>(8 * by));
            total += support::colourDistance(ca, cb) / 3.0;
            ++blocks;
        }
    }
    return total / blocks;
}

class Session : public ::testing::Test {
protected:
    void start(const std::map<std::string, std::string>& extraEnv = {}) {
        std::map<std::string, std::string> env{{"TMPDIR", tmp.path()}};
        env.insert(extraEnv.begin(), extraEnv.end());
        game = std::make_unique<support::GameProcess>(support::binDir() + "/ostravel", std::vector<std::string>{}, env);
        const auto found = x.waitForWindow("Ostravel", 30s);
        ASSERT_TRUE(found) << "no game window; stderr:\n" << game->stderrText();
        window = *found;
        ASSERT_TRUE(support::passTitle(x, window)) << "stderr:\n" << game->stderrText();
    }
    void expectCleanExit() {
        const auto status = game->waitExit(30s);
        ASSERT_TRUE(status) << "the game did not end";
        EXPECT_EQ(*status, 0) << game->stderrText();
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
    }
    // Sizes the window and waits for the game to draw at the new size.
    void resizeTo(unsigned width, unsigned height) {
        x.resize(window, width, height);
        XSync(x.display(), False);
        support::sleepFor(600ms);
    }

    support::TempDir tmp;
    // One connection for the whole program: the test X server turns away connections
    // that come many a second.
    static support::X11Session& session() {
        static support::X11Session shared;
        return shared;
    }
    support::X11Session& x = session();
    std::unique_ptr<support::GameProcess> game;
    support::Window window = 0;
};

} // namespace

TEST_F(Session, TerminationSignalsDuringTheEndCardShutDownCleanly) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        start();
        // Giving up starts the death card, which plays for about five seconds. The key
        // is read as held, once a frame: a tap may fall between two frames.
        support::keyDown("c");
        support::sleepFor(300ms);
        support::keyUp("c");
        support::sleepFor(500ms);
        ASSERT_TRUE(game->running()) << game->stderrText();
        const sf::Image card = x.grabWindow(window);
        support::saveArtefact(card, "session_end_card_" + std::to_string(sig));
        game->signal(sig);
        expectCleanExit();
        ASSERT_TRUE(support::waitUntil([&] { return !x.windowExists(window); }, 10s));
    }
}

TEST_F(Session, ResizingAndMinimisingDuringPlayKeepsTheGameScaled) {
    start();
    // Compared at once, while the hero still lives: an end card is drawn over whatever
    // the window holds, and after a resize that is black. The light is worked out in
    // window pixels, so pictures are compared at sizes the light was set up for.
    resizeTo(1280, 800);
    sf::Image doubled;
    // The next frames fill the grown window; on a busy machine they may take a while.
    ASSERT_TRUE(support::waitUntil(
        [&] {
            doubled = x.grabWindow(window);
            return support::colourDistance(support::meanColour(doubled, 640, 400, 640, 400), sf::Color::Black) > 15;
        },
        15s))
        << "the grown window stays black where the old size ended";
    ASSERT_EQ(doubled.getSize(), sf::Vector2u(1280, 800));
    resizeTo(640, 400);
    sf::Image back;
    const bool stretched = support::waitUntil(
        [&] {
            back = x.grabWindow(window);
            return scaledDistance(doubled, back) < 20.0;
        },
        15s);
    support::saveArtefact(doubled, "session_1280x800");
    support::saveArtefact(back, "session_640x400");
    EXPECT_TRUE(stretched) << "the picture does not stretch with the window: " << scaledDistance(doubled, back);

    resizeTo(1, 1);
    ASSERT_TRUE(game->running()) << game->stderrText();
    resizeTo(4000, 3000);
    ASSERT_TRUE(game->running()) << game->stderrText();
    support::saveArtefact(x.grabWindow(window), "session_4000x3000");
    resizeTo(640, 400);

    // Minimised (a window manager unmaps an iconified window) and restored.
    XIconifyWindow(x.display(), window, DefaultScreen(x.display()));
    XUnmapWindow(x.display(), window);
    XSync(x.display(), False);
    support::sleepFor(800ms);
    ASSERT_TRUE(game->running()) << game->stderrText();
    XMapWindow(x.display(), window);
    XSync(x.display(), False);
    support::sleepFor(800ms);
    ASSERT_TRUE(game->running()) << game->stderrText();
    EXPECT_EQ(x.grabWindow(window).getSize(), sf::Vector2u(640, 400));

    x.requestClose(window);
    expectCleanExit();
}

TEST_F(Session, WithoutSoundCardOrPadTheGamePlaysSilentlyAndQuietly) {
    // No driver chosen from outside, no sound server, no sound card: the game picks
    // silence itself. The virtual display has no game pad.
    start({{"ALSOFT_DRIVERS", ""}, {"PULSE_SERVER", ""}, {"XDG_RUNTIME_DIR", tmp.path() + "/none"}});
    support::keyDown("Right");
    support::sleepFor(1500ms);
    support::keyUp("Right");
    // A whole game: giving up, the death card, and the next game.
    support::keyDown("c");
    support::sleepFor(300ms);
    support::keyUp("c");
    support::sleepFor(7s);
    ASSERT_TRUE(game->running()) << game->stderrText();
    x.requestClose(window);
    expectCleanExit();
    EXPECT_TRUE(otherLines(game->stderrText()).empty()) << "standard error:\n" << game->stderrText();
}
