// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pause card drawn for real: the picture the game last drew stays up, dimmed
// evenly, under a dark panel below the HUD holding "paused", the choices and their
// keys in the game's font; the options card stands on a panel of its own. Every line
// is drawn, inside its panel, at the smallest and a full-screen window, drawn straight
// and scaled, and on a screen of another shape (5:4). Its keys: the pause key (or the pad's Start) plays on, Enter
// takes the choice (the options, or quit, which closes the window), Escape quits from the card and goes back from the
// options, and cancels a key awaited there.
#include "window/pause_card.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "support/images.h"
#include "window/card_pen.h"
#include "window/game_window.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace Torv;

// The options card's row of the fire spell's key, wherever the settings above it end.
int fireSpellRow(const OptionsCard& card) {
    for (int row = 0; row < card.rowCount(); ++row) {
        if (card.rowKind(row) == OptionsCard::Row::Key) {
            return row + static_cast<int>(BoundAction::Fire);
        }
    }
    return -1;
}

class FakeKeeper : public PreferencesKeeper {
public:
    const Preferences& preferences() const override { return now; }
    void change(const Preferences& changed) override { now = changed; }
    void lowerMusic(bool lowered) override { this->lowered = lowered; }
    Preferences now;
    bool lowered = false;
};

sf::Event keyPressed(sf::Keyboard::Key key) {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event padPressed(unsigned button) {
    sf::Event event{};
    event.type = sf::Event::JoystickButtonPressed;
    event.joystickButton.button = button;
    return event;
}

sf::Event padMoved(sf::Joystick::Axis axis, float position) {
    sf::Event event{};
    event.type = sf::Event::JoystickMoved;
    event.joystickMove.axis = axis;
    event.joystickMove.position = position;
    return event;
}

// The brightest pixel of a rectangle, as the sum of its channels.
int brightest(const sf::Image& image, unsigned left, unsigned top, unsigned right, unsigned bottom) {
    int most = 0;
    for (unsigned y = top; y < std::min(bottom, image.getSize().y); ++y) {
        for (unsigned x = left; x < std::min(right, image.getSize().x); ++x) {
            const sf::Color c = image.getPixel(x, y);
            most = std::max(most, c.r + c.g + c.b);
        }
    }
    return most;
}

class PauseCardDrawn : public ::testing::Test {
protected:
    // The game's picture: the left half one colour, the right half another.
    void drawTheGame() {
        window.clear(kLeft);
        sf::RectangleShape right({160.f, 200.f});
        right.setPosition(160.f, 0.f);
        right.setFillColor(kRight);
        window.draw(right);
    }
    sf::Image shown() {
        sf::Texture texture;
        texture.create(window.getSize().x, window.getSize().y);
        texture.update(window);
        return texture.copyToImage();
    }
    static sf::Color dimmed(sf::Color c) {
        const auto dim = [](sf::Uint8 v) { return static_cast<sf::Uint8>(v * (255 - 150) / 255); };
        return {dim(c.r), dim(c.g), dim(c.b)};
    }
    static std::string name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    const sf::Color kLeft{200, 100, 40};
    const sf::Color kRight{40, 160, 220};
    GameWindow window{embeddedResources(), WindowUse::Tool};
    SceneTarget scene{window, false};
    TextStore texts;
    FakeKeeper keeper;
    PauseCard card{keeper, texts.getFont(Res::kFont)};
};

TEST_F(PauseCardDrawn, DimsTheLastPictureEvenlyAroundThePanel) {
    drawTheGame();
    card.keepPicture(scene);
    window.clear(sf::Color::Magenta); // what the window held last must not matter
    card.draw(window);
    const sf::Image picture = shown();
    Torv::Test::saveArtefact(picture, name());

    // Around the panel, each half is its colour dimmed: the HUD along the top stays seen.
    struct Spot {
        unsigned x, y;
        sf::Color colour;
    };
    for (const Spot& s : {Spot{10, 10, kLeft}, Spot{300, 10, kRight}, Spot{10, 150, kLeft}, Spot{310, 140, kRight},
                          Spot{150, 20, kLeft}, Spot{160, 190, kRight}}) {
        EXPECT_LE(Torv::Test::colourDistance(picture.getPixel(s.x, s.y), dimmed(s.colour)), 9)
            << s.x << "," << s.y << " shows " << int(picture.getPixel(s.x, s.y).r) << ","
            << int(picture.getPixel(s.x, s.y).g) << "," << int(picture.getPixel(s.x, s.y).b);
    }
    // The panel is darker than the dimmed picture on both halves.
    const sf::FloatRect panel = PauseCard::kPanel;
    for (const unsigned x :
         {static_cast<unsigned>(panel.left) + 3, static_cast<unsigned>(panel.left + panel.width) - 4}) {
        const sf::Color inside = picture.getPixel(x, static_cast<unsigned>(panel.top) + 3);
        EXPECT_LT(inside.r + inside.g + inside.b, 80) << "the panel at " << x << " is not dark";
    }
}

// A window of one size drawn straight or scaled, and the cards drawn on it as the game
// draws them: through the scene target, whose picture may be smaller than the window.
struct Screen {
    unsigned width, height;
    bool scaled;
};

std::string screenName(const Screen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.scaled ? "_scaled" : "_sharp");
}

class CardsOnEveryScreen : public PauseCardDrawn, public ::testing::WithParamInterface<Screen> {
protected:
    sf::Image drawn(const std::function<void()>& before) {
        const Screen s = GetParam();
        sf::RenderTexture screen;
        EXPECT_TRUE(screen.create(s.width, s.height));
        screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
        SceneTarget onScreen(screen, s.scaled);
        // The game's last picture: bright, and brightest where the HUD is.
        sf::RenderTarget& game = onScreen.target();
        game.clear(kLeft);
        sf::RectangleShape hud({320.f, 22.f});
        hud.setFillColor(sf::Color::White);
        game.draw(hud);
        card.keepPicture(onScreen);
        before();
        card.draw(onScreen.target());
        onScreen.display();
        return screen.getTexture().copyToImage();
    }
    // Checks the line whose top is at `top` in the scene, from `left` to `right`: drawn,
    // bright on the dark panel, and of letters tall enough to read on this screen.
    void expectReadable(const sf::Image& picture, const std::string& what, float left, float right, float top) {
        const Screen s = GetParam();
        const float sx = s.width / 320.f, sy = s.height / 200.f;
        const auto px = [&](float x) { return static_cast<unsigned>(std::lround(x * sx)); };
        const auto py = [&](float y) { return static_cast<unsigned>(std::lround(y * sy)); };
        unsigned inkTop = picture.getSize().y, inkBottom = 0;
        for (unsigned y = py(top - 2.f); y < py(top + 11.f) && y < picture.getSize().y; ++y) {
            for (unsigned x = px(left); x < px(right); ++x) {
                const sf::Color c = picture.getPixel(x, y);
                if (c.r + c.g + c.b > 450) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        ASSERT_LT(inkTop, picture.getSize().y) << what << " is not drawn, or not bright";
        // A capital of the 8-pixel lines stands about 6 scene pixels tall: at least 9
        // pixels of the screen, which a 640x400 window gives at twice the scene.
        EXPECT_GE(inkBottom - inkTop + 1, 9u) << what << " is too small to read";
    }
};

TEST_P(CardsOnEveryScreen, ThePauseCardsLinesStandReadableOnItsPanelClearOfTheHud) {
    const sf::Image picture = drawn([] {});
    const Screen s = GetParam();
    Torv::Test::saveArtefact(picture, "pause_card_" + screenName(s));
    const sf::FloatRect panel = PauseCard::kPanel;
    expectReadable(picture, "paused", panel.left, panel.left + panel.width, 58.f);
    const std::vector<std::string> choices = PauseCard::choiceNames();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        expectReadable(picture, choices[i], panel.left, panel.left + panel.width, 86.f + 12.f * static_cast<float>(i));
    }
    for (std::size_t i = 0; i < card.helpLines().size(); ++i) {
        expectReadable(picture, card.helpLines()[i], panel.left, panel.left + panel.width,
                       128.f + 10.f * static_cast<float>(i));
    }
    // The HUD, dimmed, and nothing of the card's over it or below the panel.
    const unsigned hudBottom = static_cast<unsigned>(22.f * s.height / 200.f);
    const sf::Color hud = picture.getPixel(s.width / 2, hudBottom / 2);
    EXPECT_LE(Torv::Test::colourDistance(hud, dimmed(sf::Color::White)), 9);
    EXPECT_LE(brightest(picture, 0, 0, s.width, hudBottom), 3 * 106 + 9) << "the card is drawn over the HUD";
    const unsigned panelBottom = static_cast<unsigned>((panel.top + panel.height + 1.f) * s.height / 200.f);
    EXPECT_LE(brightest(picture, 0, panelBottom, s.width, s.height), 3 * 106) << "the card's text left its panel";
}

TEST_P(CardsOnEveryScreen, EveryRowOfTheOptionsStandsReadableOnItsPanelClearOfTheHud) {
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "a key awaited" : "rows");
        const sf::Image picture = drawn([&] {
            card.options.emplace(keeper);
            card.options->selected = fireSpellRow(*card.options);
            if (waiting) {
                card.options->press(sf::Keyboard::Enter);
            }
        });
        const Screen s = GetParam();
        Torv::Test::saveArtefact(picture,
                                 std::string(waiting ? "options_card_waiting_" : "options_card_") + screenName(s));
        const OptionsCard& options = *card.options;
        const std::vector<OptionsCard::Line> lines = options.lines();
        for (int row = 0; row < options.rowCount(); ++row) {
            const sf::Vector2f at = options.rowAt(row);
            // Each column is a little under half the panel wide.
            expectReadable(picture, lines[row].name, at.x, at.x + 140.f, at.y);
        }
        const sf::FloatRect panel = OptionsCard::kPanel;
        for (std::size_t i = 0; i < options.helpLines().size(); ++i) {
            expectReadable(picture, options.helpLines()[i], panel.left, panel.left + panel.width,
                           164.f + 10.f * static_cast<float>(i));
        }
        const unsigned hudBottom = static_cast<unsigned>(22.f * s.height / 200.f);
        EXPECT_LE(brightest(picture, 0, 0, s.width, hudBottom), 3 * 106 + 9) << "the card is drawn over the HUD";
        // On a screen of any shape, the longest lines stay inside the panel's sides.
        const unsigned panelLeft = static_cast<unsigned>(panel.left * s.width / 320.f);
        const unsigned panelRight = static_cast<unsigned>((panel.left + panel.width) * s.width / 320.f);
        EXPECT_LE(brightest(picture, 0, 0, panelLeft, s.height), 3 * 106 + 9) << "a line runs out of the panel";
        EXPECT_LE(brightest(picture, panelRight + 1, 0, s.width, s.height), 3 * 106 + 9)
            << "a line runs out of the panel";
    }
}

INSTANTIATE_TEST_SUITE_P(SmallestAndFullScreen, CardsOnEveryScreen,
                         ::testing::Values(Screen{640, 400, false}, Screen{640, 400, true}, Screen{1920, 1080, false},
                                           Screen{1920, 1080, true}, Screen{1280, 1024, false}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return screenName(info.param); });

TEST_F(PauseCardDrawn, ThePauseKeyPlaysOnEnterChoosesAndEscapeQuits) {
    keeper.now.keys[static_cast<std::size_t>(BoundAction::Pause)] = sf::Keyboard::O;
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::P))) << "P plays on once the pause is on O";
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::O)));
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::Pause)));
    EXPECT_FALSE(card.handle(window, padPressed(kPadStartButton))) << "the pad's Start plays on";
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::Enter))) << "play on is the first choice";
    EXPECT_EQ(card.helpLines().front().rfind("O: play on", 0), 0u) << card.helpLines().front();

    // In the options, the pause key plays on too, unless it is the key awaited.
    card.chosen = PauseCard::Choice::Options;
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    ASSERT_TRUE(card.options);
    card.options->selected = fireSpellRow(*card.options);
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::O)));
    EXPECT_EQ(card.options->message, "O is already the key of pause");
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::O)));

    card.options.reset();
    card.chosen = PauseCard::Choice::Quit;
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Enter)));
    EXPECT_FALSE(window.isOpen());
}

TEST_F(PauseCardDrawn, EscapeCancelsAKeyAwaitedThenGoesBackToTheCardThenQuits) {
    card.chosen = PauseCard::Choice::Options;
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    card.options->selected = fireSpellRow(*card.options);
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    ASSERT_TRUE(card.options->waitingForKey());
    EXPECT_TRUE(window.keyAwaited) << "M and F11 would act while the key is awaited";

    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Escape)));
    EXPECT_TRUE(window.isOpen());
    ASSERT_TRUE(card.options) << "Escape left the options while a key was awaited";
    EXPECT_FALSE(card.options->waitingForKey());
    EXPECT_FALSE(window.keyAwaited);
    EXPECT_EQ(card.options->message, "fire spell keeps E");
    EXPECT_EQ(keeper.now.keys, defaultKeys());

    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Escape)));
    EXPECT_TRUE(window.isOpen());
    EXPECT_FALSE(card.options) << "Escape did not go back to the pause card";
    EXPECT_EQ(card.chosen, PauseCard::Choice::Options);

    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Escape)));
    EXPECT_FALSE(window.isOpen()) << "Escape on the pause card quits, as in play";
}

TEST_F(PauseCardDrawn, WhileAKeyIsAwaitedMAndF11GoToTheCardInsteadOfActing) {
    GameWindow player(embeddedResources(), WindowUse::Play);
    player.keeper = &keeper;
    player.keyAwaited = true;
    EXPECT_FALSE(player.takeOwnKey(keyPressed(sf::Keyboard::M)));
    EXPECT_FALSE(player.takeOwnKey(keyPressed(sf::Keyboard::F11)));
    EXPECT_FALSE(keeper.now.muted);
    EXPECT_FALSE(player.fullscreen());
    player.keyAwaited = false;
    EXPECT_TRUE(player.takeOwnKey(keyPressed(sf::Keyboard::M)));
    EXPECT_TRUE(keeper.now.muted) << "M no longer mutes once the wait is over";
}

TEST_F(PauseCardDrawn, ThePadMovesChoosesAndGoesBack) {
    // The stick pushed down once moves once, however long it is held.
    EXPECT_TRUE(card.handle(window, padMoved(sf::Joystick::Y, 80.f)));
    EXPECT_TRUE(card.handle(window, padMoved(sf::Joystick::Y, 100.f)));
    EXPECT_EQ(card.chosen, PauseCard::Choice::Options);
    EXPECT_TRUE(card.handle(window, padMoved(sf::Joystick::Y, 0.f)));
    EXPECT_TRUE(card.handle(window, padPressed(kPadChooseButton)));
    ASSERT_TRUE(card.options) << "A did not choose the options";
    // The cross pushed left turns the chosen row down: the music, at the top.
    EXPECT_TRUE(card.handle(window, padMoved(sf::Joystick::PovX, -100.f)));
    EXPECT_EQ(keeper.now.musicVolume, 90) << "the cross pushed left did not turn the music down";
    card.options->selected = fireSpellRow(*card.options);
    EXPECT_TRUE(card.handle(window, padPressed(kPadChooseButton)));
    ASSERT_TRUE(card.options->waitingForKey());
    // While a key is awaited, A is no key, and B takes the wait back.
    EXPECT_TRUE(card.handle(window, padPressed(kPadChooseButton)));
    EXPECT_TRUE(card.options->waitingForKey());
    EXPECT_TRUE(card.handle(window, padPressed(kPadBackButton)));
    EXPECT_FALSE(card.options->waitingForKey());
    EXPECT_TRUE(card.handle(window, padPressed(kPadBackButton)));
    EXPECT_FALSE(card.options) << "B did not go back to the pause card";
    EXPECT_FALSE(card.handle(window, padPressed(kPadBackButton))) << "B on the pause card goes back to the game";
    EXPECT_TRUE(window.isOpen());
}

} // namespace
