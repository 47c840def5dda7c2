// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/runs_scenario.h"

#include "assets/resource_ids.h"
#include "assets/text_store.h"
#include "game/game_version.h"
#include "recording/recording.h"
#include "replay/kept_recordings.h"
#include "replay/runs_list.h"
#include "viewer/runs_card.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Clock.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace Torv::Bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One run of `minutes` in games of 5 minutes, each lost, written as the game writes it.
void writeRun(const std::string& path, int minutes) {
    RecordingWriter writer(path, versionText());
    const int framesPerGame = 5 * 60 * 60;
    const int games = std::max(1, minutes / 5);
    for (int game = 1; game <= games; ++game) {
        writer.beginGame(game, RecordedStart{});
        sf::Time time;
        for (int frame = 1; frame <= framesPerGame; ++frame) {
            time += sf::microseconds(16683);
            writer.frame(frame % 7 == 0 ? 0x40 : 0x100, time);
            if (frame % kFramesBetweenChecks == 0) {
                writer.check(0x9e3779b97f4a7c15ull ^ static_cast<unsigned>(frame));
            }
        }
        writer.end(game, RecordedEnd{GameEnding::Lost, time, framesPerGame, 2, 7});
    }
    writer.finish();
}

// The runs card as R on the title card opens it, drawn off-screen at 640x400: the
// time to its first picture (the names alone) and to the picture with every row
// filled, a slice of rows read between each two pictures as the card reads them.
// Nothing without a display.
struct CardTimes {
    double firstPicture = -1;
    double filled = -1;
};
CardTimes timeRunsCard(const std::string& folder, const PersonalRecords& records) {
    CardTimes times;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return times;
    }
    TextStore texts;
    const sf::Font& font = texts.getFont(Res::kFont);
    sf::RenderTexture screen;
    if (!screen.create(640, 400)) {
        return times;
    }
    screen.setView(sf::View(sf::FloatRect(0.f, 0.f, 320.f, 200.f)));
    const sf::Clock clock;
    const auto now = [&clock] { return clock.getElapsedTime(); };
    // Twice, the second counted, as the list above.
    for (int pass = 0; pass < 2; ++pass) {
        const Clock::time_point start = Clock::now();
        RunsCardModel card(folder, records, keptRunsNewestFirst(folder));
        drawRunsCard(screen, font, card);
        screen.display();
        // The picture is made, as the window would show it.
        screen.getTexture().copyToImage();
        times.firstPicture = millisSince(start);
        while (!card.filled()) {
            card.readSome(sf::milliseconds(25), now);
            drawRunsCard(screen, font, card);
            screen.display();
        }
        screen.getTexture().copyToImage();
        times.filled = millisSince(start);
    }
    return times;
}

} // namespace

int runRunsScenario(int runs, int minutes) {
    std::string pattern = (fs::temp_directory_path() / "ostravel-bench-runs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "ostravel-bench: cannot make a folder for the runs\n");
        return 1;
    }
    const fs::path folder = pattern;
    std::uintmax_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
        std::tm day{};
        day.tm_year = 2026 - 1900;
        day.tm_mon = 11;
        day.tm_mday = 1 + run;
        day.tm_hour = 12;
        const std::string path = (folder / keptRecordingName(day, 1)).string();
        writeRun(path, minutes);
        bytes += fs::file_size(path);
    }
    const PersonalRecords records;
    // Side by side, twice each, the second of each counted: the files are in the
    // page cache as they are for a player who just played them.
    double firstRow = 0, allRows = 0, whole = 0;
    int games = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Clock::time_point start = Clock::now();
        const std::vector<std::string> names = keptRunsNewestFirst(folder.string());
        std::vector<RunRow> rows;
        for (const std::string& name : names) {
            rows.push_back(readRunRow(folder.string(), name, records));
            if (rows.size() == 1) {
                firstRow = millisSince(start);
            }
        }
        allRows = millisSince(start);
        games = 0;
        for (const RunRow& row : rows) {
            games += row.games;
        }
        const Clock::time_point wholeStart = Clock::now();
        for (const std::string& name : names) {
            games -= static_cast<int>(readRecordingFile((folder / name).string()).games.size());
        }
        whole = millisSince(wholeStart);
    }
    const CardTimes card = timeRunsCard(folder.string(), records);
    fs::remove_all(folder);
    std::printf("runs list: %d runs of %d minutes (%.1f MB): first row %.1f ms, all rows %.1f ms; "
                "the whole reader %.1f ms\n",
                runs, minutes, static_cast<double>(bytes) / 1e6, firstRow, allRows, whole);
    if (card.filled >= 0) {
        std::printf("runs card: first picture %.1f ms after R, every row filled %.1f ms after\n", card.firstPicture,
                    card.filled);
    } else {
        std::printf("runs card: not timed (no display)\n");
    }
    std::printf("runs summary runs=%d minutes=%d first_row_ms=%.1f all_rows_ms=%.1f whole_ms=%.1f ratio=%.2f "
                "card_first_picture_ms=%.1f card_filled_ms=%.1f games_differ=%d\n",
                runs, minutes, firstRow, allRows, whole, whole / allRows, card.firstPicture, card.filled, games);
    return games == 0 ? 0 : 1;
}

} // namespace Torv::Bench
