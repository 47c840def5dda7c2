// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pause card drawn for real: the picture the game last drew stays up, dimmed
// evenly, with "paused" and the choices over it in the game's font; the options card
// takes the same place. Its keys: the pause key plays on, Enter takes the choice (the
// options, or quit, which closes the window), and Escape quits as everywhere.
#include "window/pause_card.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "support/images.h"
#include "window/game_window.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Torv;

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
    // The brightest pixel of a band of rows, as the sum of its channels.
    static int brightest(const sf::Image& image, unsigned top, unsigned bottom) {
        int most = 0;
        for (unsigned y = top; y < bottom; ++y) {
            for (unsigned x = 0; x < image.getSize().x; ++x) {
                const sf::Color c = image.getPixel(x, y);
                most = std::max(most, c.r + c.g + c.b);
            }
        }
        return most;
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

TEST_F(PauseCardDrawn, DimsTheLastPictureEvenlyUnderThePausedLine) {
    drawTheGame();
    card.keepPicture(scene);
    window.clear(sf::Color::Magenta); // what the window held last must not matter
    card.draw(window);
    const sf::Image picture = shown();
    Torv::Test::saveArtefact(picture, name());

    // Away from the words, each half is its colour dimmed.
    struct Spot {
        unsigned x, y;
        sf::Color colour;
    };
    for (const Spot& s : {Spot{10, 10, kLeft}, Spot{300, 10, kRight}, Spot{10, 150, kLeft}, Spot{310, 140, kRight}}) {
        EXPECT_LE(Torv::Test::colourDistance(picture.getPixel(s.x, s.y), dimmed(s.colour)), 9)
            << s.x << "," << s.y << " shows " << int(picture.getPixel(s.x, s.y).r) << ","
            << int(picture.getPixel(s.x, s.y).g) << "," << int(picture.getPixel(s.x, s.y).b);
    }
    // The words stand out brighter than anything dimmed: "paused", the choices, the keys.
    const int dimmest = 3 * 255 * (255 - 150) / 255;
    EXPECT_GT(brightest(picture, 60, 78), dimmest) << "no \"paused\" line";
    EXPECT_GT(brightest(picture, 92, 126), dimmest) << "no choices";
    EXPECT_GT(brightest(picture, 184, 196), dimmest / 2) << "no line of keys";
    EXPECT_LT(brightest(picture, 30, 55), dimmest + 10) << "something drawn above the card";
}

TEST_F(PauseCardDrawn, TheOptionsTakeTheCardsPlaceOverTheSameDimmedPicture) {
    drawTheGame();
    card.keepPicture(scene);
    card.draw(window);
    const sf::Image paused = shown();
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Down)));
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Enter)));
    ASSERT_TRUE(card.options);
    card.draw(window);
    const sf::Image options = shown();
    Torv::Test::saveArtefact(options, name());
    EXPECT_GT(Torv::Test::differingFraction(paused, options, 3), 0.02) << "the options look like the pause card";
    EXPECT_LE(Torv::Test::colourDistance(options.getPixel(2, 2), dimmed(kLeft)), 9);
    // Rows from the top down to the line of keys.
    const int dimmest = 3 * 255 * (255 - 150) / 255;
    EXPECT_GT(brightest(options, 22, 30), dimmest) << "no first row";
    EXPECT_GT(brightest(options, 156, 165), dimmest) << "no last row";
}

TEST_F(PauseCardDrawn, ThePauseKeyPlaysOnEnterChoosesAndEscapeQuits) {
    keeper.now.keys[static_cast<std::size_t>(BoundAction::Pause)] = sf::Keyboard::O;
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::P))) << "P plays on once the pause is on O";
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::O)));
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::Pause)));
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::Enter))) << "play on is the first choice";

    // In the options, the pause key plays on too, unless it is the key awaited.
    card.chosen = PauseCard::Choice::Options;
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    ASSERT_TRUE(card.options);
    card.options->selected = 9; // fire spell
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::O)));
    EXPECT_EQ(card.options->message, "O is already the key of pause");
    EXPECT_FALSE(card.handle(window, keyPressed(sf::Keyboard::O)));

    card.options.reset();
    card.chosen = PauseCard::Choice::Quit;
    EXPECT_TRUE(card.handle(window, keyPressed(sf::Keyboard::Enter)));
    EXPECT_FALSE(window.isOpen());
}

TEST_F(PauseCardDrawn, EscapeQuitsFromTheOptionsEvenWhileAKeyIsAwaited) {
    card.chosen = PauseCard::Choice::Options;
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    card.options->selected = 9;
    card.handle(window, keyPressed(sf::Keyboard::Enter));
    ASSERT_TRUE(card.options->waitingForKey());
    card.handle(window, keyPressed(sf::Keyboard::Escape));
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(keeper.now.keys, defaultKeys());
}

} // namespace
