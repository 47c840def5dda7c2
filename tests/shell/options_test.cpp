// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line: what each option asks for, and the plain refusals of
// anything else, which name the culprit and point to --help.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Torv;
using Action = CommandLine::Action;

// Each row gives the arguments and every field they should leave, so an option that also changed
// another field would fail here.
TEST(CommandLine, OptionsThatPlaySetTheirFields) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen;
        std::string record;
        bool printState;
        // Has a default, so that only the rows about --no-recording need to name it.
        bool noRecording = false;
    };
    // The arguments come without the program's name, and none at all means to play. A value may
    // follow as the next argument or after "=", and a lone "--" ends the options without adding
    // anything. As --record takes whatever comes next, "--record --fullscreen" names a file and
    // leaves the window as it is.
    const std::vector<Case> cases = {
        {{}, false, "", false},
        {{"--fullscreen"}, true, "", false},
        {{"--record", "run.rec"}, false, "run.rec", false},
        {{"--record=run.rec"}, false, "run.rec", false},
        {{"--record", "--fullscreen"}, false, "--fullscreen", false}, // the argument is taken as it is
        {{"--print-state", "--fullscreen", "--record", "a b"}, true, "a b", true},
        {{"--fullscreen", "--"}, true, "", false},
        {{"--no-recording", "--print-state"}, false, "", true, true},
        {{"--record", "--no-recording"}, false, "--no-recording", false}, // a file of that name
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        // The problem is part of the message, so a row refused by mistake also tells the reason
        // the parser gave.
        EXPECT_EQ(line.action, Action::Play) << shown << ": " << line.problem;
        EXPECT_EQ(line.options.fullscreen, c.fullscreen) << shown;
        EXPECT_EQ(line.options.recordPath, c.record) << shown;
        EXPECT_EQ(line.options.printState, c.printState) << shown;
        EXPECT_EQ(line.options.noRecording, c.noRecording) << shown;
    }
}

// Unlike --record, whose value is required, --watch may stand alone, so the parser must decide
// whether the next argument belongs to it.
TEST(CommandLine, WatchTakesAFileWhenOneFollows) {
    struct Case {
        std::vector<std::string> args;
        std::string path; // empty: no file, the newest kept run is meant
        bool printState;
    };
    // A next argument that begins with a dash is left to be read as an option of its own: "--watch
    // --print-state" watches without a named file and prints the state too. A file whose name
    // begins with a dash can still be given after "=", as in "--watch=-x".
    const std::vector<Case> cases = {
        {{"--watch", "run.rec"}, "run.rec", false},
        {{"--watch=run.rec"}, "run.rec", false},
        {{"--watch"}, "", false},
        {{"--watch", "--print-state"}, "", true},
        {{"--watch", "--fullscreen"}, "", false},
        {{"--watch=-x"}, "-x", false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(line.action, Action::Play) << shown << ": " << line.problem;
        EXPECT_TRUE(line.options.watch) << shown;
        EXPECT_EQ(line.options.watchPath, c.path) << shown;
        EXPECT_EQ(line.options.printState, c.printState) << shown;
    }
    // Without the option nothing is watched, which an empty watchPath alone would not tell, since
    // --watch without a file leaves it empty too.
    EXPECT_FALSE(parseCommandLine({"--fullscreen"}).options.watch);
}

TEST(CommandLine, ExportTakesTheVideoTheRunAndWhatOfIt) {
    // Mixes both ways of giving a value and uses the largest size allowed. The times are turned
    // into seconds: 1:05 is 60 + 5 = 65 and 12:00 is 12 * 60 = 720.
    const CommandLine line = parseCommandLine(
        {"--export", "clip.webm", "run.rec", "--game", "3", "--from", "1:05", "--to=12:00", "--size", "3840x2160"});
    ASSERT_EQ(line.action, Action::Play) << line.problem;
    EXPECT_TRUE(line.options.exportClip);
    EXPECT_EQ(line.options.exportPath, "clip.webm");
    EXPECT_EQ(line.options.exportRecording, "run.rec");
    EXPECT_EQ(line.options.exportGame, 3);
    EXPECT_EQ(line.options.exportFrom, 65);
    EXPECT_EQ(line.options.exportTo, 720);
    EXPECT_EQ(line.options.exportWidth, 3840u);
    EXPECT_EQ(line.options.exportHeight, 2160u);

    // What holds when only the video and the run are named. Games count from 1, so 0 can stand for
    // no game chosen, while a start of 0:00 is a real time and its absence needs an empty
    // optional. The size falls back to 1280x800.
    const CommandLine plain = parseCommandLine({"--export=clip.mp4", "run.rec"});
    ASSERT_EQ(plain.action, Action::Play) << plain.problem;
    EXPECT_EQ(plain.options.exportPath, "clip.mp4");
    EXPECT_EQ(plain.options.exportGame, 0);
    EXPECT_FALSE(plain.options.exportFrom.has_value());
    EXPECT_EQ(plain.options.exportWidth, 1280u);
    EXPECT_EQ(plain.options.exportHeight, 800u);
}

// The first of the two options met decides and ends the reading, so the unknown option after
// --help is not complained about, and of --help and --version the earlier one wins.
TEST(CommandLine, HelpAndVersionAnswerAtOnceWhateverFollows) {
    struct Case {
        std::vector<std::string> args;
        Action action;
    };
    const std::vector<Case> cases = {
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"--fullscreen", "--help", "--bogus"}, Action::Help},
        {{"--version", "--help"}, Action::Version},
        {{"--help", "--version"}, Action::Help},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseCommandLine(c.args).action, c.action) << ::testing::PrintToString(c.args);
    }
}

// The problem is compared in full, as it is what the player gets to read. It holds neither the
// program's name nor the hint about --help, which answerCommandLine adds.
TEST(CommandLine, AnythingElseIsRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    };
    // Some rows sit right at a limit. Options that exclude each other are refused in either order
    // with the same words. Seconds take two digits and end at 59, so "1:5" and "0:60" both fail,
    // and an end equal to the start leaves nothing to export. A width of 3842 is even but past
    // 3840, while 319 is both odd and too small. For "-help" the message names all that follows
    // the dash.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--fullscreen", "--bogus=3"}, "unrecognized option '--bogus=3'"},
        {{"--record"}, "option '--record' requires an argument"},
        {{"--record="}, "option '--record' needs a file name"},
        {{"--record", ""}, "option '--record' needs a file name"},
        {{"--fullscreen=yes"}, "option '--fullscreen' doesn't allow an argument"},
        {{"--help=me"}, "option '--help' doesn't allow an argument"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"-help"}, "invalid option -- 'help'"},
        {{"save.rec"}, "unexpected argument 'save.rec'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--Help"}, "unrecognized option '--Help'"},
        {{"--no-recording=yes"}, "option '--no-recording' doesn't allow an argument"},
        {{"--no-recording", "--record", "run.rec"}, "options '--record' and '--no-recording' cannot be used together"},
        {{"--record=run.rec", "--no-recording"}, "options '--record' and '--no-recording' cannot be used together"},
        {{"--watch="}, "option '--watch' needs a file name"},
        {{"--watch", "a.rec", "--record", "b.rec"}, "options '--watch' and '--record' cannot be used together"},
        {{"--watch", "a.rec", "b.rec"}, "unexpected argument 'b.rec'"},
        {{"--watch", "-"}, "unexpected argument '-'"},
        {{"--watch", "--", "x"}, "unexpected argument 'x'"},
        {{"--export", "a.mp4"}, "option '--export' needs the video to write and the recording: --export OUT RECORDING"},
        {{"--export"}, "option '--export' requires an argument"},
        {{"--export", "a.mp4", "r.rec", "--watch"},
         "option '--export' makes a video and plays nothing: it goes with "
         "'--game', '--from', '--to' and '--size' only"},
        {{"--game", "2"}, "option '--game' goes with '--export OUT RECORDING'"},
        {{"--export", "a.mp4", "r.rec", "--game", "0"}, "option '--game' needs a game's number, from 1, not '0'"},
        {{"--export", "a.mp4", "r.rec", "--from", "0:05"},
         "options '--from' and '--to' are times within one game: name it with '--game N'"},
        {{"--export", "a.mp4", "r.rec", "--game", "1", "--from", "1:5"},
         "option '--from' needs a game time as M:SS, not '1:5'"},
        {{"--export", "a.mp4", "r.rec", "--game", "1", "--to", "0:60"},
         "option '--to' needs a game time as M:SS, not '0:60'"},
        {{"--export", "a.mp4", "r.rec", "--game", "1", "--from", "0:10", "--to", "0:10"},
         "option '--to' must come after '--from'"},
        {{"--export", "a.mp4", "r.rec", "--size", "319x200"},
         "option '--size' needs an even WIDTHxHEIGHT from 320x200 to 3840x2160, not '319x200'"},
        {{"--export", "a.mp4", "r.rec", "--size", "3842x2160"},
         "option '--size' needs an even WIDTHxHEIGHT from 320x200 to 3840x2160, not '3842x2160'"},
        {{"--export", "a.mp4", "r.rec", "--size", "640x"},
         "option '--size' needs an even WIDTHxHEIGHT from 320x200 to 3840x2160, not '640x'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, Action::Refuse) << ::testing::PrintToString(c.args);
        EXPECT_EQ(line.problem, c.problem) << ::testing::PrintToString(c.args);
    }
}

// Each answer is checked on both streams, so text that went to the wrong one, or to both, fails.
// What was asked for goes to `out` with status 0, a refusal to `err` with kUsageStatus.
TEST(CommandLine, AnswersGoToTheRightStreamWithTheRightStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // The help is expected exactly as usageText() returns it, while the version gets its line feed
    // only when it is printed.
    const std::vector<Case> cases = {
        {{"--help"}, 0, usageText(), ""},
        {{"--version"}, 0, versionText() + "\n", ""},
        {{"--bogus"}, kUsageStatus, "", "ostravel: unrecognized option '--bogus'; try 'ostravel --help'\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        // The streams are passed in, so the answers can be read here without catching the
        // program's real output.
        EXPECT_EQ(answerCommandLine(parseCommandLine(c.args), out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

// regex_match wants the whole text to fit: "ostravel 1.0.0" does, but "ostravel 1.0" or a version
// with a line feed after it would not.
TEST(CommandLine, TheVersionIsTheProgramsNameAndANumber) {
    EXPECT_TRUE(std::regex_match(versionText(), std::regex("ostravel [0-9]+\\.[0-9]+\\.[0-9]+"))) << versionText();
}

TEST(CommandLine, TheHelpNamesEveryOptionTheControlsAndTheManual) {
    const std::string help = usageText();
    // The words are looked for as plain text, so those with a value also fix how the help writes
    // it: "--size WxH" and not just "--size".
    for (const char* word :
         {"--fullscreen", "--record FILE", "--no-recording", "--watch [FILE]", "Page Down", "--print-state", "--help",
          "--version", "F11", "Alt+Enter", "Escape", "give up", "man 6 ostravel", "--export OUT RECORDING", "--game N",
          "--from M:SS", "--to M:SS", "--size WxH"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // The help is printed as it stands, with nothing added, so it has to bring its own last line
    // feed.
    EXPECT_EQ(help.back(), '\n');
}

// Reads a file of the source tree. Without OSTRAVEL_SOURCE_DIR the tree is taken to be the parent
// of the working directory. A file that cannot be opened gives an empty text and no error, which
// is why the caller checks for that first.
std::string sourceFile(const std::string& name) {
    const char* dir = std::getenv("OSTRAVEL_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : "..") + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The help is the list the others are held to: each option found in it must be in both documents
// and be accepted by the parser. An option missing from the help itself shows only in the count at
// the end.
TEST(CommandLine, TheReadmeAndTheManualPageListEveryOptionTheHelpDoes) {
    const std::string readme = sourceFile("README.md");
    const std::string manual = sourceFile("packaging/ostravel.6");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    // Kept in a variable because the regex iterators below point into it and would be left
    // dangling by a temporary.
    const std::string help = usageText();
    // Matches the name alone and stops at the first character that is no small letter or hyphen,
    // so "--record FILE" gives "--record".
    const std::regex option("--[a-z][a-z-]*");
    int options = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string name = it->str();
        ++options;
        // Only the opening backquote is looked for, so the README may write a value after the name
        // inside the same quotes.
        EXPECT_NE(readme.find("`" + name), std::string::npos) << name << " is missing from README.md";
        // The page writes each hyphen as \-.
        std::string escaped;
        // "--no-recording" becomes "\-\-no\-recording", the form to look for in the page's source.
        for (char c : name) {
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        EXPECT_NE(manual.find(escaped), std::string::npos) << name << " is missing from the manual page";
        // --record alone lacks its file, --export its video and run, and the options of
        // --export go with it; every other option stands alone.
        const std::map<std::string, std::vector<std::string>> withValues = {
            {"--record", {name, "f"}},
            {"--export", {name, "a.mp4", "r.rec"}},
            {"--game", {"--export", "a.mp4", "r.rec", name, "1"}},
            {"--from", {"--export", "a.mp4", "r.rec", "--game", "1", name, "0:01"}},
            {"--to", {"--export", "a.mp4", "r.rec", "--game", "1", name, "0:02"}},
            {"--size", {"--export", "a.mp4", "r.rec", name, "640x400"}},
        };
        // An option not in the table is tried with nothing but its own name.
        const auto given = withValues.find(name);
        const std::vector<std::string> args =
            given == withValues.end() ? std::vector<std::string>{name} : given->second;
        // Compared with Refuse and not with Play, because options such as --help and --version are
        // accepted with another action.
        EXPECT_NE(parseCommandLine(args).action, Action::Refuse) << name << " is in the help but refused";
    }
    // Counts every match and not every different name, so a second mention of an option in the
    // help raises it just as a new option does. It also catches a help in which the pattern finds
    // nothing, where the loop would pass without checking anything.
    EXPECT_EQ(options, 14);
}

} // namespace
