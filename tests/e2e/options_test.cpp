// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line as a user types it: --help and --version answer without a
// display, audio or temporary file; a bad option is named on one line with a pointer
// to --help and status 2, before anything else happens; and --record refuses a file
// that already exists before a window opens, leaving the file as it was.
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace support = Torv::Test;
using namespace std::chrono_literals;

namespace {

using Answer = support::ProgramRun;

Answer ask(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
           const support::TempDir& scratch) {
    return support::runProgram(support::binDir() + "/ostravel", args, env, scratch.path() + "/stdout.txt", 20s);
}

// The version CMakeLists.txt gives the project.
std::string projectVersion() {
    const std::string text = support::readText(std::string(std::getenv("OSTRAVEL_SOURCE_DIR")) + "/CMakeLists.txt");
    std::smatch match;
    std::regex_search(text, match, std::regex("project\\(Ostravel VERSION ([0-9.]+)"));
    return match[1];
}

long lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST(Options, HelpVersionAndRefusalsNeedNoDisplayAudioOrTemporaryFile) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart; // the beginning of standard output
        std::string errNames; // what the one line on standard error names; empty for no line
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: ostravel [OPTION]...\n", ""},
        {{"-h", "--bogus"}, 0, "Usage: ostravel [OPTION]...\n", ""},
        {{"--version"}, 0, "ostravel " + projectVersion() + "\n", ""},
        {{"--bogus"}, 2, "", "'--bogus'"},
        {{"--fullscreen", "--record"}, 2, "", "'--record' requires an argument"},
        {{"--print-state=1"}, 2, "", "'--print-state' doesn't allow an argument"},
        {{"play"}, 2, "", "'play'"},
        {{"--no-recording", "--record", "f"}, 2, "", "'--record' and '--no-recording'"},
    };
    support::TempDir scratch;
    for (const std::string display : {"", ":987"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("DISPLAY='" + display + "' " + ::testing::PrintToString(c.args));
            support::TempDir tmp;
            const Answer answer = ask(c.args, {{"TMPDIR", tmp.path()}, {"DISPLAY", display}}, scratch);
            EXPECT_EQ(answer.status, c.status) << answer.err;
            EXPECT_EQ(answer.out.rfind(c.outStart, 0), 0u) << answer.out;
            if (c.errNames.empty()) {
                EXPECT_EQ(answer.err, "");
            } else {
                EXPECT_EQ(answer.out, "");
                EXPECT_EQ(lines(answer.err), 1) << answer.err;
                EXPECT_EQ(answer.err.rfind("ostravel: ", 0), 0u) << answer.err;
                EXPECT_NE(answer.err.find(c.errNames), std::string::npos) << answer.err;
                EXPECT_NE(answer.err.find("try 'ostravel --help'"), std::string::npos) << answer.err;
            }
            EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
        }
    }
}

TEST(Options, TheHelpListsEveryOptionAndTheManual) {
    support::TempDir scratch;
    const Answer answer = ask({"--help"}, {{"DISPLAY", ""}}, scratch);
    for (const char* word :
         {"--fullscreen", "--record FILE", "--print-state", "--help", "--version", "F11", "man 6 ostravel"}) {
        EXPECT_NE(answer.out.find(word), std::string::npos) << word;
    }
}

TEST(Options, RecordingNeverReplacesAFileAndStopsBeforeTheWindow) {
    support::TempDir tmp, scratch, home;
    const std::string existing = home.path() + "/my-notes.txt";
    std::ofstream(existing) << "mine\n";
    const std::vector<std::vector<std::string>> argsCases = {
        {"--record", existing},
        {"--record=" + existing, "--fullscreen"},
        {"--record", home.path() + "/missing-folder/run.rec"},
    };
    for (const auto& args : argsCases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Answer answer = ask(args, {{"TMPDIR", tmp.path()}}, scratch);
        EXPECT_EQ(answer.status, 2) << answer.err;
        EXPECT_EQ(lines(answer.err), 1) << answer.err;
        EXPECT_EQ(answer.err.rfind("ostravel: cannot record to ", 0), 0u) << answer.err;
        // The music file is made before the window opens: none means it stopped before.
        EXPECT_TRUE(tmp.entries().empty()) << "left in TMPDIR: " << tmp.entries().front();
    }
    EXPECT_EQ(support::readText(existing), "mine\n");
    EXPECT_EQ(home.entries().size(), 1u);
}

} // namespace
