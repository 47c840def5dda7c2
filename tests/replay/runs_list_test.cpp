// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The list of kept runs: each run's outline read from its header, game and end lines
// (the same as the whole reader finds, in every format, cut off or not), a run being
// played and a file that cannot be read shown as such without hiding the others, and
// `ostravel --runs` and `--records` answering without a display, with status 0, also
// when there is nothing yet.
#include "replay/runs_list.h"

#include "files/live_file.h"
#include "replay/kept_recordings.h"
#include "replay/records_file.h"
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using namespace Torv;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The version line counts as part of the header: a text made of these two lines alone is still a
// readable recording, one with no games.
const std::string kHeader2 = "ostravel-recording 2\nversion ostravel 1.0.0\n";
// Only the game's number varies, and it has to follow on from the game before. Placed straight
// after the header, gameLine2(2) makes a text the outline must refuse.
std::string gameLine2(int n) {
    return "game " + std::to_string(n) + " random 1 demon-id 1 effect-id 1\n";
}

// A recording with its games ended as given; a game without an end is left without one.
const std::string kThreeGames =
    kHeader2 + gameLine2(1) + "0 16683\n800 33366\ncheck 0000000000000001\n" +
    "end 1 gave-up time 33366 frames 2 keys 1 demons 0\n" + gameLine2(2) +
    "0 5000000\ncheck 0000000000000002\nend 2 lost time 5000000 frames 1 keys 3 demons 2\n" + gameLine2(3) +
    "0 60000000\n40 61000000\n40 612";

// Both readers are given the same text and compared game by game, so the expected values come from
// parseRecording and not from numbers written out here.
TEST(RunsList, TheOutlineFindsWhatTheWholeReaderFinds) {
    const std::vector<std::string> texts = {
        kThreeGames,
        kHeader2 + gameLine2(1) + "0 16683\ncheck 0000000000000001\n", // 1.0.0: no end lines
        "ostravel-recording 1\ngame 1\n0 10\n800 20\ngame 2\n0 30\n",
        kHeader2 + gameLine2(1) + "0 16683\nend 1 won time 16683 frames 1 keys 5 demons 1\n" + gameLine2(2),
        kHeader2,
    };
    // The text itself serves as the trace, since the cases carry no names and a failure inside the
    // loop would not say which recording it came from.
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Recording whole = parseRecording(text);
        const RecordingOutline outline = parseRecordingOutline(text);
        // This has to stop the test when it fails, because the loop below indexes both lists up to
        // the outline's size and calls back() on the frames. The second game of the fourth text
        // has a game line and no frames, so an outline that listed it would lead to back() on an
        // empty list.
        ASSERT_EQ(static_cast<int>(outline.games.size()), playedGames(whole));
        for (std::size_t i = 0; i < outline.games.size(); ++i) {
            EXPECT_EQ(outline.games[i].frames, static_cast<int>(whole.games[i].frames.size()));
            EXPECT_EQ(outline.games[i].lastTime, whole.games[i].frames.back().elapsed);
            EXPECT_EQ(outline.games[i].end, whole.games[i].end);
        }
    }
    // What the whole reader refuses in a header, a game or an end line, the outline does.
    for (const std::string& text :
         {std::string("hold 3 left\n"), kHeader2 + gameLine2(2), kHeader2 + gameLine2(1) + "0 1\nend 1 lost\n",
          kHeader2 + gameLine2(1) + "0 1\nend 1 lost time 1 frames 2 keys 0 demons 0\n",
          kHeader2 + gameLine2(1) + "0 1\n" + std::string(300, 'x') + "\n"}) {
        // In turn: a line where the header belongs, a first game numbered 2, an end line without
        // its figures, an end that claims 2 frames where 1 was played, and a line of 300
        // characters.
        EXPECT_THROW(parseRecordingOutline(text), RecordingError) << text;
    }
}

TEST(RunsList, EachRunSaysHowItsGamesEndedAndABadOneHidesNoOther) {
    Torv::Test::TempDir dir;
    const fs::path folder = fs::path(dir.path()) / "recordings";
    fs::create_directories(folder);
    const std::string three = "2026-12-17_14-03-05.ostravel-recording";
    const std::string junk = "2026-12-17_15-00-00.ostravel-recording";
    const std::string live = "2026-12-17_16-00-00.ostravel-recording";
    std::ofstream(folder / three) << kThreeGames;
    std::ofstream(folder / junk) << "\x7f"
                                    "ELF\x02\x01\x01\n";
    // The file stays empty, so its row cannot owe anything to a header or a game line. The
    // descriptor is closed only after the table has been checked, which keeps the mark held while
    // the rows are read.
    const int writing = ::open((folder / live).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(markLive(writing), LiveMark::Held);

    PersonalRecords records;
    // The same figures as the end line of game 2 in kThreeGames. Taken into empty records they
    // make this run a record holder, which the row shows as [record].
    takeGameEnd(records, RecordedEnd{GameEnding::Lost, sf::seconds(5), 1, 3, 2}, "2026-12-17 14:05", three, 2);
    // A mark goes by the file's name, so a file that cannot be read still shows [kept].
    records.marked.insert(junk);

    // The start time can only come from the file's name, as the contents hold no date. The length
    // adds up the last whole frame of each game: 33366 + 5000000 + 61000000 microseconds is 66.03
    // seconds, shown as 1:06. The cut off line "40 612" adds nothing.
    const RunRow row = readRunRow(folder.string(), three, records);
    EXPECT_EQ(row.started, "2026-12-17 14:03:05");
    EXPECT_EQ(row.games, 3);
    EXPECT_EQ(endingsText(row), "1 lost, 1 given up, 1 unknown");
    EXPECT_EQ(lengthText(row.length), "1:06");
    EXPECT_EQ(row.mostKeys, 3);
    EXPECT_TRUE(row.holdsRecord);
    EXPECT_FALSE(row.marked);

    // The table keeps the order it is given, here the newest run first.
    std::vector<RunRow> rows;
    for (const std::string& name : {live, junk, three}) {
        rows.push_back(readRunRow(folder.string(), name, records));
    }
    EXPECT_TRUE(rows[0].live);
    EXPECT_NE(rows[1].problem, "");
    EXPECT_EQ(runsTable(rows), "started              length  games  keys  how they ended\n"
                               "2026-12-17 16:00:00  being played\n"
                               "2026-12-17 15:00:00  cannot be read: not an Ostravel recording  [kept]\n"
                               "2026-12-17 14:03:05    1:06      3     3  1 lost, 1 given up, 1 unknown  [record]\n");
    ::close(writing);
}

// The state folder is a fresh temporary one, so runs kept by whoever starts the test cannot show
// up in the answers.
TEST(RunsList, TheProgramListsRunsAndRecordsWithoutADisplay) {
    Torv::Test::TempDir dir;
    const std::map<std::string, std::string> env = {{"XDG_STATE_HOME", dir.path()}, {"DISPLAY", ":99999"}};
    const auto ostravel = [&](const std::string& option) {
        return Torv::Test::runProgram(Torv::Test::binDir() + "/ostravel", {option}, env, dir.path() + "/out.txt", 60s);
    };
    // Asked before the recordings folder exists, so a missing folder has to count as an empty list
    // and not as an error.
    Torv::Test::ProgramRun runs = ostravel("--runs");
    EXPECT_EQ(runs.status, 0) << runs.err;
    EXPECT_EQ(runs.out, "no runs kept yet\n");
    Torv::Test::ProgramRun shown = ostravel("--records");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "no records yet\n");

    const fs::path folder = fs::path(dir.path()) / "ostravel" / "recordings";
    fs::create_directories(folder);
    std::ofstream(folder / "2026-12-17_14-03-05.ostravel-recording") << kThreeGames;
    std::ostringstream err;
    // The path is built from the same directory the program gets as XDG_STATE_HOME, so that the
    // program finds these records. The keeper is a temporary, gone before the program is started.
    RecordsKeeper(recordsPath(dir.path().c_str(), nullptr), err)
        .gameEnded(RecordedEnd{GameEnding::Lost, sf::seconds(5), 1, 3, 2}, "2026-12-17_14-03-05.ostravel-recording", 2);
    runs = ostravel("--runs");
    EXPECT_EQ(runs.status, 0) << runs.err;
    EXPECT_NE(runs.out.find("2026-12-17 14:03:05    1:06      3     3  1 lost, 1 given up, 1 unknown  [record]\n"),
              std::string::npos)
        << runs.out;
    shown = ostravel("--records");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("longest game              0:05  "), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("game 2 of the run of 2026-12-17 14:03:05\n"), std::string::npos) << shown.out;
}

} // namespace
