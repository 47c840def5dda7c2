// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The runs card: its rows read from a folder in slices, at least one per picture, a bad
// file and an empty one shown without hiding the others and never to be watched; the
// choice moved a row and a page within the list; and, drawn for real, the records at
// the top, the marks, "being played", a reason and a row not read yet each where they
// belong, the chosen row on its bar, and the second page of a long list.
#include "viewer/runs_card.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "support/images.h"
#include "support/processes.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Torv;

const std::string kRun =
    "ostravel-recording 2\nversion ostravel 1.0.0\n"
    "game 1 random 1 demon-id 1 effect-id 1\n0 16683\nend 1 lost time 16683 frames 1 keys 2 demons 0\n"
    "game 2 random 1 demon-id 1 effect-id 1\n0 5000000\n"
    "end 2 gave-up time 5000000 frames 1 keys 0 demons 0\n";

std::string nameAt(int minute) {
    const std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
    return "2026-12-17_14-" + mm + "-05.ostravel-recording";
}

TEST(RunsCardModel, ReadsInSlicesAndNeverOffersARunThatCannotBeWatched) {
    Torv::Test::TempDir dir;
    const std::vector<std::string> names = {nameAt(3), nameAt(2), nameAt(1)};
    std::ofstream(dir.path() + "/" + names[0]) << kRun;
    std::ofstream(dir.path() + "/" + names[1]) << "not a recording\n";
    std::ofstream(dir.path() + "/" + names[2]) << "ostravel-recording 2\nversion ostravel 1.0.0\n";
    PersonalRecords records;
    records.marked.insert(names[2]);
    RunsCardModel card(dir.path(), records, names);
    // Before a row is read it shows when its run began, and its mark.
    EXPECT_EQ(card.rows[0].started, "2026-12-17 14:03:05");
    EXPECT_TRUE(card.rows[2].marked);

    // A clock that moves on past the budget with every look: one row per slice.
    sf::Time time;
    const auto now = [&time] { return time += sf::milliseconds(30); };
    for (std::size_t slice = 1; slice <= names.size(); ++slice) {
        EXPECT_TRUE(card.readSome(sf::milliseconds(25), now));
        EXPECT_EQ(card.readCount, slice);
    }
    EXPECT_TRUE(card.filled());
    EXPECT_FALSE(card.readSome(sf::milliseconds(25), now));

    EXPECT_EQ(rowSummary(card.rows[0]), "0:05  2 games  2 keys  1 lost, 1 given up");
    EXPECT_TRUE(card.watchable(0));
    EXPECT_EQ(card.path(0), dir.path() + "/" + names[0]);
    EXPECT_EQ(rowSummary(card.rows[1]).rfind("cannot be read: ", 0), 0u) << rowSummary(card.rows[1]);
    EXPECT_FALSE(card.watchable(1));
    EXPECT_EQ(card.rows[2].games, 0);
    EXPECT_TRUE(card.rows[2].marked);
    EXPECT_FALSE(card.watchable(2)) << "a run of no game";
    EXPECT_FALSE(card.watchable(3));
}

TEST(RunsCardModel, TheChoiceMovesByRowsAndPagesWithinTheList) {
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i) {
        names.push_back(nameAt(59 - i));
    }
    RunsCardModel card("", {}, names);
    struct Step {
        int by;
        int chosen;
        int top;
    };
    const int page = RunsCardModel::kPageRows;
    for (const Step& step :
         {Step{-1, 0, 0}, Step{1, 1, 0}, Step{page, page + 1, 2}, Step{page, 2 * page + 1, 13}, Step{page, 24, 14},
          Step{1, 24, 14}, Step{-page, 24 - page, 13}, Step{-page, 2, 2}, Step{-page, 0, 0}}) {
        card.move(step.by);
        EXPECT_EQ(card.chosen, step.chosen) << "by " << step.by;
        EXPECT_EQ(card.top, step.top) << "by " << step.by;
    }
    RunsCardModel empty("", {}, {});
    empty.move(1);
    EXPECT_EQ(empty.chosen, 0);
}

class RunsCardDrawn : public ::testing::Test {
protected:
    sf::Image drawn(const RunsCardModel& card, const std::string& name) {
        sf::RenderTexture screen;
        EXPECT_TRUE(screen.create(640, 400));
        screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
        drawRunsCard(screen, texts.getFont(Res::kFont), card);
        screen.display();
        const sf::Image image = screen.getTexture().copyToImage();
        Torv::Test::saveArtefact(image, name);
        return image;
    }
    // Pixels in the scene's rectangle [left, right) x [top, bottom) that `is` takes.
    template <typename Is>
    static int count(const sf::Image& image, float left, float right, float top, float bottom, Is is) {
        int n = 0;
        for (auto y = static_cast<unsigned>(top * 2); y < static_cast<unsigned>(bottom * 2); ++y) {
            for (auto x = static_cast<unsigned>(left * 2); x < static_cast<unsigned>(right * 2); ++x) {
                n += is(image.getPixel(x, y));
            }
        }
        return n;
    }
    static bool bright(sf::Color c) { return c.r + c.g + c.b > 500; }
    static bool marked(sf::Color c) { return c.r > 200 && c.g > 150 && c.b < 130; }
    static bool reddish(sf::Color c) { return c.r > 180 && c.g < 170 && c.b < 150; }
    static bool onBar(sf::Color c) { return Torv::Test::colourDistance(c, sf::Color(70, 62, 36)) < 12; }
    // Row `i` of the page, in the scene, and the bottom of its letters (a row's tails
    // reach into the next row's first pixel).
    static float rowTop(int i) { return 67.f + 9.f * static_cast<float>(i); }
    static float rowEnd(int i) { return rowTop(i) + 7.5f; }

    TextStore texts;
};

TEST_F(RunsCardDrawn, RecordsMarksStatesAndTheChosenRowStandWhereTheyBelong) {
    PersonalRecords records;
    records[RecordKind::LongestGame] = {true, 161000000, "2026-12-17", nameAt(4), 1};
    RunsCardModel card("", records, {nameAt(4), nameAt(3), nameAt(2), nameAt(1), nameAt(0)});
    card.rows[0].games = 3;
    card.rows[0].endings = {1, 1, 1, 0};
    card.rows[0].mostKeys = 4;
    card.rows[0].length = sf::seconds(192);
    card.rows[1].live = true;
    card.rows[2].problem = "not a recording";
    card.rows[3].marked = true;
    card.rows[3].games = 1;
    card.rows[3].endings = {0, 1, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        card.read[i] = true; // the last is not read yet
    }
    card.readCount = 4;
    card.move(3);
    const sf::Image image = drawn(card, "runs_card_rows");

    // The record's line at the top, under the title.
    EXPECT_GT(count(image, 20, 300, 21, 29, bright), 100) << "no record line";
    // The record mark on the first row, the kept mark on the fourth, none elsewhere.
    EXPECT_GT(count(image, 10, 17, rowTop(0) + 1.f, rowEnd(0), marked), 6);
    EXPECT_EQ(count(image, 10, 26, rowTop(1) + 1.f, rowEnd(2), marked), 0);
    EXPECT_GT(count(image, 17, 26, rowTop(3) + 1.f, rowEnd(3), marked), 6);
    // "being played" dim, the reason in red, and "..." short.
    EXPECT_EQ(count(image, 100, 300, rowTop(1) + 1.f, rowEnd(1), bright), 0) << "a run being played shown as readable";
    EXPECT_GT(count(image, 100, 300, rowTop(1) + 1.f, rowEnd(1), [](sf::Color c) { return c.r > 90; }), 30);
    EXPECT_GT(count(image, 100, 300, rowTop(2) + 1.f, rowEnd(2), reddish), 60) << "no reason";
    EXPECT_EQ(count(image, 100, 300, rowTop(0) + 1.f, rowEnd(0), reddish), 0);
    const int summary = count(image, 100, 300, rowTop(0) + 1.f, rowEnd(0), bright);
    const int pending = count(image, 100, 300, rowTop(4) + 1.f, rowEnd(4), [](sf::Color c) { return c.r > 90; });
    EXPECT_GT(pending, 0);
    EXPECT_LT(pending * 5, summary) << "a row not read shows more than a mark of waiting";
    // The chosen row on its bar across the panel, and only it (seen right of the text).
    EXPECT_GT(count(image, 10, 300, rowTop(3) + 1.f, rowEnd(3), onBar), 1000);
    EXPECT_GT(count(image, 302, 310, rowTop(3), rowTop(4) - 1.f, onBar), 200);
    EXPECT_EQ(count(image, 302, 310, rowTop(0), rowTop(3) - 1.f, onBar), 0);
    EXPECT_EQ(count(image, 302, 310, rowTop(4), rowTop(5), onBar), 0);
    // Nothing beyond the last row.
    EXPECT_EQ(count(image, 8, 312, rowTop(5) + 1.f, 175, bright), 0);
}

TEST_F(RunsCardDrawn, ALongListShowsAPageAtATime) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back(nameAt(59 - i));
    }
    RunsCardModel card("", {}, names);
    const sf::Image first = drawn(card, "runs_card_page_1");
    card.move(RunsCardModel::kPageRows);
    card.move(RunsCardModel::kPageRows);
    const sf::Image third = drawn(card, "runs_card_page_3");
    // The page ends where it should, and the rows of another page are other runs.
    const int last = RunsCardModel::kPageRows - 1;
    EXPECT_GT(count(first, 27, 100, rowTop(last) + 1.f, rowEnd(last), bright), 30);
    EXPECT_EQ(count(first, 8, 312, rowTop(last + 1) + 1.f, 175, bright), 0);
    int differing = 0;
    for (unsigned y = static_cast<unsigned>(rowTop(0) * 2); y < static_cast<unsigned>(rowTop(1) * 2); ++y) {
        for (unsigned x = 54; x < 200; ++x) {
            differing += Torv::Test::colourDistance(first.getPixel(x, y), third.getPixel(x, y)) > 30;
        }
    }
    EXPECT_GT(differing, 20) << "the third page shows the first page's runs";
    // Where the choice stands, "1 of 30" then "23 of 30", on the right of the heading line.
    int where = 0;
    for (unsigned y = 114; y < 130; ++y) {
        for (unsigned x = 520; x < 620; ++x) {
            where += Torv::Test::colourDistance(first.getPixel(x, y), third.getPixel(x, y)) > 30;
        }
    }
    EXPECT_GT(where, 10) << "no place in the list";
}

} // namespace
