// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The options card played with its keys: Up and Down choose a row (round the ends),
// Left and Right move the volumes in steps of 10 within 0 to 100 and switch the rest,
// Enter waits for an action's new key, which is refused with a line saying why when
// another action has it or it always does something else; "reset keys" brings back the
// first keys and "back", Escape or Backspace leave; Escape while a key is awaited keeps
// the key the action had. Each change reaches the keeper at once.
#include "window/options_card.h"

#include "window/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;
using K = sf::Keyboard;

// Holds the preferences in memory. What the card stores through change() shows in `now`, and a
// test may also write `now` directly to set a starting state, which leaves the count of changes
// alone.
class FakeKeeper : public PreferencesKeeper {
public:
    const Preferences& preferences() const override { return now; }
    void change(const Preferences& changed) override {
        now = changed;
        // Counts calls, not differences: a call that stores the same preferences again is counted
        // too, so a count of 0 proves that nothing was stored at all.
        ++changes;
    }
    void lowerMusic(bool) override {}

    Preferences now;
    int changes = 0;
};

// GoogleTest builds this fixture afresh for each test, so every test starts with default
// preferences, the first row selected and no changes counted.
class OptionsCardKeys : public ::testing::Test {
protected:
    // Chooses the row named `name` with Down alone, as a player would.
    void choose(const std::string& name) {
        // The row is checked before each press, so rowCount() rounds look at every row once, from
        // any starting row, because Down wraps from the last row to the first.
        for (int i = 0; i < card.rowCount(); ++i) {
            if (card.lines()[card.selected].name == name) {
                return;
            }
            card.press(K::Down);
        }
        // FAIL returns from this helper only. The calling test goes on with whatever row is then
        // selected, so a misspelt row name can bring further failures after this one.
        FAIL() << "no row " << name;
    }
    std::string value() const { return card.lines()[card.selected].value; }
    // The keys are stored in the order of BoundAction, whose value is the index.
    K::Key keyOf(BoundAction action) const { return keeper.now.keys[static_cast<std::size_t>(action)]; }

    FakeKeeper keeper;
    // Stays below `keeper`: members are built in the order they are declared, and the card is
    // given the keeper when it is built.
    OptionsCard card{keeper};
};

TEST_F(OptionsCardKeys, ListsEverySettingAndEveryActionInOrder) {
    std::vector<std::string> names;
    for (const OptionsCard::Line& line : card.lines()) {
        names.push_back(line.name + "=" + line.value);
    }
    // The names are compared whole, so "(M)" and "(F11)" belong to them and choose() needs them
    // too. The last two rows are actions and have an empty value.
    EXPECT_EQ(names,
              (std::vector<std::string>{"music volume=100", "sound volume=100", "mute (M)=off", "full screen (F11)=off",
                                        "picture=auto", "vertical sync=auto", "pause on focus loss=on", "walk up=W",
                                        "walk down=S", "walk left=A", "walk right=D", "fire spell=E", "water spell=F",
                                        "stone spell=G", "give up=C", "pause=P", "reset keys=", "back="}));
}

TEST_F(OptionsCardKeys, UpAndDownGoRoundTheEnds) {
    card.press(K::Up);
    EXPECT_EQ(card.lines()[card.selected].name, "back");
    card.press(K::Down);
    EXPECT_EQ(card.selected, 0);
}

TEST_F(OptionsCardKeys, VolumesMoveInStepsOfTenWithinNoneAndAll) {
    struct Case {
        std::string row;
        std::vector<K::Key> keys;
        int music, sound;
    };
    // Twelve steps down from 100 would reach -20, so that case shows the stop at 0. In the last
    // one Left gives 90 and Enter goes back up to 100, stepping as Right does.
    const std::vector<Case> cases = {
        {"music volume", {K::Left}, 90, 100},
        {"music volume", {K::Right}, 100, 100},
        {"sound volume", {K::Left, K::Left, K::Left}, 100, 70},
        {"sound volume", std::vector<K::Key>(12, K::Left), 100, 0},
        {"sound volume", {K::Left, K::Enter}, 100, 100},
    };
    for (const Case& c : cases) {
        // Each case counts from the default volumes; without this the steps of one case would
        // carry over into the next.
        keeper.now = Preferences{};
        card.selected = 0;
        choose(c.row);
        for (const K::Key key : c.keys) {
            card.press(key);
        }
        EXPECT_EQ(keeper.now.musicVolume, c.music) << c.row << " after " << c.keys.size() << " keys";
        EXPECT_EQ(keeper.now.soundVolume, c.sound) << c.row << " after " << c.keys.size() << " keys";
    }
}

TEST_F(OptionsCardKeys, EveryLeftRightOrEnterSwitchesOnAndOff) {
    struct Case {
        std::string row;
        bool Preferences::*field;
    };
    for (const Case& c : {Case{"mute (M)", &Preferences::muted}, Case{"full screen (F11)", &Preferences::fullscreen},
                          Case{"pause on focus loss", &Preferences::pauseOnFocusLoss}}) {
        choose(c.row);
        // Read from the keeper instead of assumed, since the rows start differently: mute is off
        // and the pause on focus loss is on.
        const bool first = keeper.now.*c.field;
        for (const K::Key key : {K::Right, K::Left, K::Enter}) {
            // Each key is pressed twice, there and back, so the next key starts from the same
            // state. The count taken here shows that one press stores exactly one change.
            const int changes = keeper.changes;
            card.press(key);
            EXPECT_NE(keeper.now.*c.field, first) << c.row;
            EXPECT_EQ(keeper.changes, changes + 1);
            card.press(key);
            EXPECT_EQ(keeper.now.*c.field, first) << c.row;
        }
    }
}

TEST_F(OptionsCardKeys, ThePictureAndVerticalSyncGoRoundTheirThreeChoices) {
    choose("picture");
    std::vector<std::string> seen;
    for (const K::Key key : {K::Right, K::Right, K::Right, K::Left, K::Enter}) {
        card.press(key);
        seen.push_back(value());
    }
    // From auto, three times Right gives sharp, fast and auto again; Left then wraps back to fast,
    // and Enter goes forward to auto as Right would.
    EXPECT_EQ(seen, (std::vector<std::string>{"sharp", "fast", "auto", "fast", "auto"}));
    EXPECT_EQ(keeper.now.picture, PictureChoice::Auto);
    card.press(K::Left);
    EXPECT_EQ(keeper.now.picture, PictureChoice::Fast);

    choose("vertical sync");
    // Without this the five values seen for the picture would stand ahead of those for the
    // vertical sync.
    seen.clear();
    for (const K::Key key : {K::Right, K::Right, K::Right, K::Left}) {
        card.press(key);
        seen.push_back(value());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "auto", "off"}));
    EXPECT_EQ(keeper.now.vsync, VsyncChoice::Off);
}

TEST_F(OptionsCardKeys, ANewKeyIsTakenUnlessAnotherActionHasItOrItAlwaysDoesSomethingElse) {
    struct Case {
        std::string row;
        K::Key key;
        BoundAction action;
        K::Key expected;
        std::string message;
    };
    // The cases share one card and build on each other, so their order matters: Z is refused for
    // the water spell only because walk up took it in the first case. Where a key is refused,
    // `expected` is the key the action had before.
    const std::vector<Case> cases = {
        {"walk up", K::Z, BoundAction::WalkUp, K::Z, "walk up: Z"},
        {"walk left", K::Q, BoundAction::WalkLeft, K::Q, "walk left: Q"},
        {"fire spell", K::W, BoundAction::Fire, K::W, "fire spell: W"}, // free since walk up took Z
        {"water spell", K::Z, BoundAction::Water, K::F, "Z is already the key of walk up"},
        {"stone spell", K::Left, BoundAction::Stone, K::G, "Left always does walk left"},
        {"give up", K::M, BoundAction::GiveUp, K::C, "M mutes the sound"},
        {"pause", K::Space, BoundAction::Pause, K::Space, "pause: Space"},
    };
    for (const Case& c : cases) {
        choose(c.row);
        card.press(K::Enter);
        EXPECT_TRUE(card.waitingForKey()) << c.row;
        // While the card waits, the row shows this prompt in place of the key's name.
        EXPECT_EQ(value(), "press a key") << c.row;
        card.press(c.key);
        EXPECT_FALSE(card.waitingForKey()) << c.row;
        EXPECT_EQ(keyOf(c.action), c.expected) << c.row;
        EXPECT_EQ(card.message, c.message) << c.row;
        EXPECT_EQ(value(), keyName(c.expected)) << c.row;
    }
}

TEST_F(OptionsCardKeys, ResetKeysBringsBackTheFirstKeysAndBackLeaves) {
    // Put straight into the keeper, so there is a key other than the default G to bring back, and
    // a volume that the reset must leave alone.
    keeper.now.keys[static_cast<std::size_t>(BoundAction::Stone)] = K::X;
    keeper.now.musicVolume = 30;
    choose("reset keys");
    // press() answers true while the card stays open and false when it is to be left.
    EXPECT_TRUE(card.press(K::Enter));
    EXPECT_EQ(keeper.now.keys, defaultKeys());
    EXPECT_EQ(keeper.now.musicVolume, 30) << "only the keys go back";
    choose("back");
    EXPECT_FALSE(card.press(K::Enter));
    // Leaving is only reported by the answer. The card still takes keys afterwards, so the three
    // ways out can be tried one after another on the same card.
    EXPECT_FALSE(card.press(K::Backspace));
    EXPECT_FALSE(card.press(K::Escape));
}

TEST_F(OptionsCardKeys, EscapeTakesBackAKeyAwaitedAndTheHelpSaysSo) {
    choose("give up");
    // rfind with position 0 can match only at the start, so this checks how the line begins and
    // leaves the rest of it free.
    EXPECT_EQ(card.helpLines().at(1).rfind("Escape or Backspace: back", 0), 0u) << card.helpLines().at(1);
    card.press(K::Enter);
    ASSERT_TRUE(card.waitingForKey());
    EXPECT_EQ(card.helpLines().at(0), "Escape: give up keeps C");
    EXPECT_TRUE(card.press(K::Escape)) << "Escape left the card while a key was awaited";
    EXPECT_FALSE(card.waitingForKey());
    EXPECT_EQ(keyOf(BoundAction::GiveUp), K::C);
    EXPECT_EQ(card.message, "give up keeps C");
    // Taking the wait back stores nothing, not even the unchanged keys, as the keeper would have
    // counted that call.
    EXPECT_EQ(keeper.changes, 0);
    // F11 and M awaited are refused with why; the wait is over either way.
    for (const auto& [key, refusal] :
         {std::pair{K::F11, "F11 switches full screen"}, std::pair{K::M, "M mutes the sound"}}) {
        // The row of "give up" is still selected after a refusal, so Enter starts a new wait in
        // each round.
        card.press(K::Enter);
        card.press(key);
        EXPECT_EQ(card.message, refusal);
        EXPECT_FALSE(card.waitingForKey());
    }
    EXPECT_EQ(keeper.changes, 0);
}

} // namespace
