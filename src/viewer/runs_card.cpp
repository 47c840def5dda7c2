// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/runs_card.h"

#include "platform/exposure_watch.h"
#include "platform/quoted_text.h"
#include "recording/recording.h"
#include "replay/kept_recordings.h"
#include "replay/records_file.h"
#include "viewer/watch_driver.h"
#include "window/card_events.h"
#include "window/card_pad.h"
#include "window/card_pen.h"
#include "window/frame_pacer.h"
#include "window/game_window.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

namespace Torv {

namespace {

// Lists the kept runs under the personal records and lets the player watch or mark them.
// showRunsCard owns one RunsCardModel while the card is open: keys change the model, drawRunsCard
// paints it whole, and readSome fills its rows a slice at a time between pictures. `stale` ties
// these together, since a picture is drawn only when it is set or the window was uncovered. In the
// model, `rows` and `read` share one index, and readCount must equal the number of true entries in
// `read`.
constexpr unsigned kTitleSize = 10;
constexpr unsigned kLineSize = 8;
// Centred in the 320x200 scene: 6 + 308 + 6 across, 4 + 192 + 4 down.
const sf::FloatRect kPanel(6.f, 4.f, 308.f, 192.f);
constexpr float kTitleTop = 7.f;
constexpr float kRecordsTop = 21.f;
constexpr float kRecordStep = 8.f;
constexpr float kHeadTop = 57.f;
constexpr float kRowsTop = 67.f;
constexpr float kRowStep = 9.f;
constexpr float kHelpTop = 176.f;
constexpr float kHelpStep = 8.f;
// The columns: the marks, then the time the run began, then what it holds.
constexpr float kRecordMarkLeft = 11.f;
constexpr float kKeptMarkLeft = 18.f;
constexpr float kStartedLeft = 27.f;
constexpr float kSummaryLeft = 100.f;

const sf::Color kChosen(255, 220, 90);
const sf::Color kPlain(230, 230, 230);
const sf::Color kHelp(180, 180, 190);
const sf::Color kDim(120, 120, 130);
const sf::Color kProblem(235, 130, 110);
const sf::Color kMark(255, 206, 84);
const sf::Color kChosenBar(70, 62, 36);

// Spent reading rows between two pictures, so the card keeps answering.
const sf::Time kReadSlice = sf::milliseconds(25);
const sf::Time kIdleWait = sf::milliseconds(40);

// The started time without its seconds: "2026-12-17 14:03".
std::string startedShort(const std::string& started) {
    // 19 characters make a full date and time, whose first 16 end after the minutes. A text of
    // another length is shown as it is.
    return started.size() == 19 ? started.substr(0, 16) : started;
}

} // namespace

RunsCardModel::RunsCardModel(std::string folder, PersonalRecords records, const std::vector<std::string>& names)
    : folder(std::move(folder)), records(std::move(records)), read(names.size(), false) {
    // The parameter `records` hides the member and has been moved from by now, so the rows must be
    // built from this->records.
    for (const std::string& name : names) {
        // Until it is read, the row shows when the run began, from its name, and its marks.
        rows.push_back(rowOf(name, {}, this->records));
    }
}

bool RunsCardModel::readSome(sf::Time budget, const std::function<sf::Time()>& now) {
    const sf::Time start = now();
    bool any = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (read[i]) {
            continue;
        }
        // The time is checked only after one row was read, so even a zero budget makes progress
        // and the card fills in the end. One slow row can overrun the budget.
        if (any && now() - start >= budget) {
            break;
        }
        rows[i] = readRunRow(folder, rows[i].name, records);
        read[i] = true;
        ++readCount;
        any = true;
    }
    return any;
}

void RunsCardModel::move(int by) {
    // Without rows `last` would be -1, and std::clamp needs an upper bound no lower than the lower
    // one.
    if (rows.empty()) {
        return;
    }
    const int last = static_cast<int>(rows.size()) - 1;
    chosen = std::clamp(chosen + by, 0, last);
    // The page scrolls only as far as it must. With 30 rows, top 0 and row 5 chosen, Page Down
    // chooses 16, and top becomes 16 - 11 + 1 = 6: the chosen row is the last of rows 6 to 16.
    if (chosen < top) {
        top = chosen;
    } else if (chosen >= top + kPageRows) {
        top = chosen - kPageRows + 1;
    }
}

bool RunsCardModel::watchable(std::size_t index) const {
    // The range check must come first: `chosen` stays 0 on an empty list, and the tests after it
    // index the vectors.
    return index < rows.size() && read[index] && !rows[index].live && rows[index].problem.empty() &&
           rows[index].games > 0;
}

std::string RunsCardModel::path(std::size_t index) const {
    return (std::filesystem::path(folder) / rows.at(index).name).string();
}

std::vector<std::string> recordLines(const PersonalRecords& records) {
    std::vector<std::string> lines;
    for (const RecordKind kind : kAllRecordKinds) {
        const PersonalRecord& record = records[kind];
        if (record.set) {
            lines.push_back(std::string(recordLabel(kind)) + "  " + recordValueText(kind, record.value) + "  " +
                            record.date);
        }
    }
    return lines;
}

std::string rowSummary(const RunRow& row) {
    if (row.live) {
        return "being played";
    }
    if (!row.problem.empty()) {
        return "cannot be read: " + row.problem;
    }
    return lengthText(row.length) + "  " + std::to_string(row.games) + (row.games == 1 ? " game  " : " games  ") +
           std::to_string(row.mostKeys) + (row.mostKeys == 1 ? " key  " : " keys  ") + endingsText(row);
}

void drawRunsCard(sf::RenderTarget& target, const sf::Font& font, const RunsCardModel& card) {
    target.clear(sf::Color::Black);
    const CardPen pen(target, font);
    pen.panel(kPanel);
    pen.centred("your runs", kTitleSize, kTitleTop, kPlain);

    const std::vector<std::string> records = recordLines(card.records);
    if (records.empty()) {
        pen.centred("no records yet", kLineSize, kRecordsTop, kDim);
    }
    // Four lines fit here: the fourth ends at 21 + 4 * 8 = 53, above the headings at 57.
    for (std::size_t i = 0; i < records.size(); ++i) {
        pen.centred(records[i], kLineSize, kRecordsTop + kRecordStep * static_cast<float>(i), kHelp);
    }

    if (card.rows.empty()) {
        pen.centred("no runs kept yet", kLineSize, kRowsTop + kRowStep, kDim);
    } else {
        pen.text("started", kLineSize, {kStartedLeft, kHeadTop}, kDim);
        pen.text("length, games, most keys, how they ended", kLineSize, {kSummaryLeft, kHeadTop}, kDim);
    }
    const int end = std::min(static_cast<int>(card.rows.size()), card.top + RunsCardModel::kPageRows);
    for (int i = card.top; i < end; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const RunRow& row = card.rows[index];
        // Counted from the top of the page, not of the list. The eleventh row starts at 67 + 10 *
        // 9 = 157 and ends at 166, above the help at 176, so kPageRows and kRowStep have to change
        // together.
        const float top = kRowsTop + kRowStep * static_cast<float>(i - card.top);
        const bool isChosen = i == card.chosen;
        // Drawn before the row's texts, which would otherwise lie under the bar.
        if (isChosen) {
            sf::RectangleShape bar({kPanel.width - 6.f, kRowStep});
            bar.setPosition(kPanel.left + 3.f, top - 0.5f);
            bar.setFillColor(kChosenBar);
            target.draw(bar);
        }
        if (row.holdsRecord) {
            pen.text("R", kLineSize, {kRecordMarkLeft, top}, kMark);
        }
        if (row.marked) {
            pen.text("K", kLineSize, {kKeptMarkLeft, top}, kMark);
        }
        pen.text(startedShort(row.started), kLineSize, {kStartedLeft, top}, isChosen ? kChosen : kPlain);
        if (!card.read[index]) {
            pen.text("...", kLineSize, {kSummaryLeft, top}, kDim);
        } else {
            // A problem keeps its own colour even on the chosen row, where only the bar and the
            // started time then show the choice.
            const sf::Color colour = !row.problem.empty() ? kProblem : row.live ? kDim : isChosen ? kChosen : kPlain;
            pen.text(rowSummary(row), kLineSize, {kSummaryLeft, top}, colour);
        }
    }
    if (card.rows.size() > static_cast<std::size_t>(RunsCardModel::kPageRows)) {
        const std::string where = std::to_string(card.chosen + 1) + " of " + std::to_string(card.rows.size());
        // Taking off the text's own width aligns it to the right, 6 inside the panel's edge,
        // however many digits it has.
        pen.text(where, kLineSize, {kPanel.left + kPanel.width - 6.f - pen.width(where, kLineSize), kHeadTop}, kDim);
    }
    pen.centred("Up/Down, Page Up/Down: choose   Enter: watch   K: keep or not", kLineSize, kHelpTop, kHelp);
    pen.centred("R: holds a record   K: kept   Escape: back", kLineSize, kHelpTop + kHelpStep, kHelp);
}

bool showRunsCard(sf::RenderWindow& window, SceneTarget& scene, const GameServices& services, const sf::Font& font,
                  PacingClock& clock) {
    // The card shows at once: the names first, the rows read between the pictures.
    RecordsKeeper keeper(recordsPath(), std::cerr);
    const std::string folder = keptRecordingsFolder();
    // The model holds its own copy of the records, so what the keeper changes later shows only
    // once it is copied over.
    RunsCardModel card(folder, keeper.records(), keptRunsNewestFirst(folder));
    CardPad pad;
    std::optional<ExposureWatch> exposure;
    bool stale = true;
    const auto now = [&clock] { return clock.now(); };

    // Called only for a watchable row. A failure goes into the row's `problem`, which the summary
    // then shows and which makes watchable() false, so Enter does nothing on that row from then
    // on.
    const auto watch = [&](std::size_t index) {
        Recording recording;
        try {
            recording = readRecordingFile(card.path(index));
        } catch (const std::exception& error) {
            card.rows[index].problem = fewWords(error.what());
            return;
        }
        if (playedGames(recording) == 0) {
            card.rows[index].problem = "no game to watch";
            return;
        }
        WatchDriver viewer(window, scene, services, recording, quotedText(card.rows[index].name, kPathQuoteLength),
                           nullptr, clock);
        // With this off, leaving the viewer only ends its run() and the window stays open for the
        // card.
        viewer.escapeCloses = false;
        viewer.run();
    };

    // Returns false when the key leaves the card, true for every other key, known or not.
    const auto handleKey = [&](sf::Keyboard::Key key) {
        switch (key) {
        case sf::Keyboard::Escape:
        case sf::Keyboard::Backspace:
            return false;
        case sf::Keyboard::Up:
            card.move(-1);
            break;
        case sf::Keyboard::Down:
            card.move(1);
            break;
        case sf::Keyboard::PageUp:
            card.move(-RunsCardModel::kPageRows);
            break;
        case sf::Keyboard::PageDown:
            card.move(RunsCardModel::kPageRows);
            break;
        case sf::Keyboard::Enter: {
            const auto index = static_cast<std::size_t>(card.chosen);
            if (card.watchable(index)) {
                watch(index);
                // The viewer drew in this same window. Without a watch the loop below makes a new
                // one and sets `stale`, so the card is drawn again, with any problem just found.
                exposure.reset();
            }
            break;
        }
        case sf::Keyboard::K: {
            const auto index = static_cast<std::size_t>(card.chosen);
            // The row's mark flips only when the keeper reports success, so a failed change leaves
            // the row as it was.
            if (index < card.rows.size() && keeper.mark(card.rows[index].name, !card.rows[index].marked)) {
                card.rows[index].marked = !card.rows[index].marked;
                // Rows not read yet are later replaced whole by what readRunRow makes from these
                // records, so the copy has to be renewed here.
                card.records = keeper.records();
            }
            break;
        }
        default:
            break;
        }
        return true;
    };

    bool open = true;
    while (open && window.isOpen()) {
        sf::Event event;
        // `open` is tested here too, so a key that leaves the card also ends the polling, and
        // events behind it are not handled by the card.
        while (open && pollGameEvent(window, event)) {
            stale = stale || changesCardPicture(event);
            if (event.type == sf::Event::Closed) {
                window.close();
            } else if (event.type == sf::Event::KeyPressed) {
                open = handleKey(event.key.code);
            } else if (const std::optional<sf::Keyboard::Key> key = pad.key(event)) {
                open = handleKey(*key);
            }
        }
        closeIfSignalled(window);
        // Closing can come from an event, the viewer or a signal. Leaving here keeps the code
        // below from asking a closed window for its handle or drawing to it.
        if (!open || !window.isOpen()) {
            break;
        }
        // Full screen and back make a new window: it is watched anew, and drawn.
        const auto windowHandle = static_cast<unsigned long>(window.getSystemHandle());
        if (!exposure || exposure->handle() != windowHandle) {
            exposure.emplace(windowHandle);
            stale = true;
        }
        if (exposure->exposed() || stale) {
            drawRunsCard(scene.target(), font, card);
            scene.display();
            stale = false;
        }
        if (!card.filled()) {
            // `stale` is false by now, so nothing is lost by assigning it. An unfilled card has at
            // least one row to read, so each slice leads to a new picture, and there is no sleep
            // until all rows are in.
            stale = card.readSome(kReadSlice, now);
        } else {
            clock.sleep(kIdleWait);
        }
    }
    // The window is asked rather than `open`, which stays true when the window was closed instead
    // of the card being left.
    return window.isOpen();
}

} // namespace Torv
