// Starting and stopping the real game the way a player does: the title card shows,
// a key press alone does not pass it but its release does, and closing the window or
// a polite kill ends the program with status 0 and no file left behind.
#include "assets/resource_access.h"
#include "assets/resource_ids.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace Torv;
namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

sf::Image titleCard() {
    const ResourceBytes bytes = peekResource(embeddedResources(), Res::kTitleCard);
    sf::Image image;
    image.loadFromMemory(bytes.data, bytes.size);
    return image;
}

// How far the window's picture is from the title card, as the mean difference of
// 8x8-pixel block averages (the window shows the 320x200 card stretched to 640x400).
double distanceFromTitle(const sf::Image& window) {
    static const sf::Image title = titleCard();
    const double sx = window.getSize().x / 320.0, sy = window.getSize().y / 200.0;
    double total = 0;
    int blocks = 0;
    for (unsigned by = 0; by < 200; by += 8)
        for (unsigned bx = 0; bx < 320; bx += 8) {
            const sf::Color a = support::meanColour(title, bx, by, 8, 8);
            const sf::Color b =
                support::meanColour(window, static_cast<unsigned>(bx * sx), static_cast<unsigned>(by * sy),
                                    static_cast<unsigned>(8 * sx), static_cast<unsigned>(8 * sy));
            total += support::colourDistance(a, b) / 3.0;
            ++blocks;
        }
    return total / blocks;
}

class Startup : public ::testing::Test {
protected:
    void start() {
        game = std::make_unique<support::GameProcess>(support::binDir() + "/ostravel", std::vector<std::string>{},
                                                      std::map<std::string, std::string>{{"TMPDIR", tmp.path()}});
        const auto found = x.waitForWindow("Ostravel", 20s);
        ASSERT_TRUE(found) << "the game window did not appear; stderr:\n" << game->stderrText();
        window = *found;
        // Let the first frames reach the screen.
        ASSERT_TRUE(support::waitUntil([&] { return showsTitle(); }, 10s))
            << "title card not shown, see " << support::saveArtefact(x.grabWindow(window), name() + "_no_title");
    }
    bool showsTitle() { return distanceFromTitle(x.grabWindow(window)) < 12.0; }
    void passTitle() {
        support::tapKey("space");
        ASSERT_TRUE(support::waitUntil([&] { return !showsTitle(); }, 5s));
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

} // namespace

TEST_F(Startup, TitleCardWaitsForAReleaseNotAPress) {
    start();
    // The music is copied to one private file while the game runs.
    ASSERT_EQ(tmp.entries().size(), 1u);
    EXPECT_EQ(tmp.entries()[0].rfind("KOR", 0), 0u);
    support::saveArtefact(x.grabWindow(window), "startup_title");

    support::keyDown("space");
    support::sleepFor(700ms);
    EXPECT_TRUE(showsTitle()) << "a key press alone passed the title card";
    support::keyUp("space");
    EXPECT_TRUE(support::waitUntil([&] { return !showsTitle(); }, 5s)) << "the key's release did not pass the title";
    support::saveArtefact(x.grabWindow(window), "startup_after_title");
    x.requestClose(window);
    expectCleanExit();
}

TEST_F(Startup, CloseRequestOnTheTitleCardEndsWithStatusZero) {
    start();
    x.requestClose(window);
    expectCleanExit();
}

TEST_F(Startup, CloseRequestDuringPlayEndsWithStatusZero) {
    start();
    passTitle();
    support::sleepFor(500ms);
    x.requestClose(window);
    expectCleanExit();
}

TEST_F(Startup, TerminationSignalsShutDownCleanly) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool afterTitle : {false, true}) {
            SCOPED_TRACE(std::string("signal ") + std::to_string(sig) + (afterTitle ? " during play" : " on title"));
            start();
            if (afterTitle)
                passTitle();
            game->signal(sig);
            expectCleanExit();
            ASSERT_TRUE(support::waitUntil([&] { return !x.windowExists(window); }, 5s));
        }
    }
}

TEST(StartupWithoutDisplay, ExplainsAndLeavesNothing) {
    support::TempDir tmp;
    for (const std::string display : {"", ":987"}) {
        SCOPED_TRACE("DISPLAY='" + display + "'");
        support::GameProcess game(support::binDir() + "/ostravel", {}, {{"TMPDIR", tmp.path()}, {"DISPLAY", display}});
        const auto status = game.waitExit(20s);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 1);
        const std::string err = game.stderrText();
        EXPECT_NE(err.find("ostravel: "), std::string::npos) << err;
        EXPECT_NE(err.find("display"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(tmp.entries().empty());
    }
}
