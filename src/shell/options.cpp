// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options.h"

#include "game/game_version.h"
#include "platform/quoted_text.h"
#include "replay/runs_list.h"

#include <cctype>
#include <ostream>

namespace Torv {

namespace {

// Turns the words of the command line into a CommandLine and answers those that do not start a
// game. parseCommandLine walks the words once from left to right; the helpers that take a value
// move its index past what they consume and hand back a problem as text, empty when there is none.
// The first problem found ends the parse, and the CommandLine then carries that text instead of
// the options read so far. Options that exclude or need one another are compared only after the
// walk, so their order does not matter. answerCommandLine prints the answer and gives the exit
// status.
CommandLine refuse(const std::string& problem) {
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.problem = problem;
    return line;
}

// compare() stops at the end of a text shorter than the prefix, so such a text simply does not
// match.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// --watch at arguments[i], with its file if one comes with it; moves `i` past the file.
// The file is optional: a next word that is not an option is it.
std::string takeWatch(const std::vector<std::string>& arguments, std::size_t& i, RunOptions& options) {
    const std::string& argument = arguments[i];
    options.watch = true;
    if (argument != "--watch") {
        // 8 is the length of "--watch=". The caller lets through only "--watch" itself or a word
        // with that beginning, so the cut is at most at the end of the word, where it gives an
        // empty name.
        options.watchPath = argument.substr(8);
        return options.watchPath.empty() ? "option '--watch' needs a file name" : "";
    }
    // A next word that begins with '-' is left for the caller's loop to read as an option, so a
    // file with such a name has to come as --watch=-name.
    if (i + 1 < arguments.size() && !startsWith(arguments[i + 1], "-")) {
        options.watchPath = arguments[++i];
    }
    return "";
}

// Digits only, at most `most` of them, as a number; -1 for anything else.
long digitsValue(const std::string& text, std::size_t most) {
    // The length is checked before the sum, which keeps the value small: the callers here ask for
    // at most 6 digits, so at most 999999. Leading zeros count as digits too.
    if (text.empty() || text.size() > most) {
        return -1;
    }
    long value = 0;
    for (const char c : text) {
        // isdigit() is undefined for a negative char, which a byte outside ASCII can be; hence the
        // cast.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return -1;
        }
        // "320" goes 3, 32, 320.
        value = value * 10 + (c - '0');
    }
    return value;
}

// M:SS as seconds, or nothing.
std::optional<int> clockSeconds(const std::string& text) {
    const std::size_t colon = text.find(':');
    // The count includes the colon, so 3 means exactly two characters after it: "1:05" passes with
    // 4 - 1, while "1:5" and "1:02:03" do not.
    if (colon == std::string::npos || text.size() - colon != 3) {
        return std::nullopt;
    }
    // No digits before the colon give -1 and are refused below. Minutes may go past 59, so "75:00"
    // is 4500 seconds; four digits allow at most 9999:59, or 599999 seconds, which fits an int.
    const long minutes = digitsValue(text.substr(0, colon), 4);
    const long seconds = digitsValue(text.substr(colon + 1), 2);
    if (minutes < 0 || seconds < 0 || seconds > 59) {
        return std::nullopt;
    }
    return static_cast<int>(minutes * 60 + seconds);
}

// The word after an option that needs one (or the part after '='); moves `i` past it.
// Empty with `problem` set when there is none.
std::string optionValue(const std::vector<std::string>& arguments, std::size_t& i, const std::string& name,
                        std::string& problem) {
    const std::string& argument = arguments[i];
    if (argument != name) {
        // `name` is the part of the argument before '=', so one more character skips the '=' as
        // well: "--size=640x400" is cut at 7. An argument without '=' equals its name and never
        // gets here.
        const std::string value = argument.substr(name.size() + 1);
        if (value.empty()) {
            problem = "option '" + name + "' needs a value";
        }
        return value;
    }
    if (i + 1 >= arguments.size()) {
        problem = "option '" + name + "' requires an argument";
        return "";
    }
    // The next word is taken whatever it looks like: in "--from --to" the value is "--to", which
    // the check of the time then refuses.
    return arguments[++i];
}

// --export, --game, --from, --to or --size at arguments[i]; moves `i` past its values.
// Returns the problem, or empty.
std::string takeExport(const std::vector<std::string>& arguments, std::size_t& i, const std::string& name,
                       RunOptions& options) {
    std::string problem;
    const std::string value = optionValue(arguments, i, name, problem);
    // The problem is the sign of failure, not an empty value.
    if (!problem.empty()) {
        return problem;
    }
    if (name == "--export") {
        options.exportClip = true;
        options.exportPath = value;
        // optionValue has already moved `i` onto the video's name, or left it on "--export=OUT",
        // so the recording is the word after it in both forms. It must follow directly: "--export
        // out.mp4 --game 2 run" is refused here.
        if (i + 1 >= arguments.size() || startsWith(arguments[i + 1], "-")) {
            return "option '--export' needs the video to write and the recording: --export OUT RECORDING";
        }
        options.exportRecording = arguments[++i];
        return "";
    }
    if (name == "--game") {
        const long game = digitsValue(value, 6);
        // This catches both the -1 of a bad number and a plain 0, which in exportGame stands for
        // every game and so cannot be named as one.
        if (game < 1) {
            return "option '--game' needs a game's number, from 1, not '" + quotedText(value) + "'";
        }
        options.exportGame = static_cast<int>(game);
        return "";
    }
    if (name == "--from" || name == "--to") {
        const std::optional<int> seconds = clockSeconds(value);
        if (!seconds) {
            return "option '" + name + "' needs a game time as M:SS, not '" + quotedText(value) + "'";
        }
        (name == "--from" ? options.exportFrom : options.exportTo) = seconds;
        return "";
    }
    // Only --size is left, as the caller passes no other names. Without an 'x' both sides become
    // -1; a second 'x' lands in the height and fails there as a non-digit.
    const std::size_t by = value.find('x');
    const long width = by == std::string::npos ? -1 : digitsValue(value.substr(0, by), 5);
    const long height = by == std::string::npos ? -1 : digitsValue(value.substr(by + 1), 5);
    // A side that could not be read is -1 and falls below the lower bounds, so this one test
    // refuses bad text, sizes out of range and odd sides such as 641x400. The casts below then
    // never see a negative number.
    if (width < 320 || height < 200 || width > 3840 || height > 2160 || width % 2 != 0 || height % 2 != 0) {
        return "option '--size' needs an even WIDTHxHEIGHT from 320x200 to 3840x2160, not '" + quotedText(value) + "'";
    }
    options.exportWidth = static_cast<unsigned>(width);
    options.exportHeight = static_cast<unsigned>(height);
    return "";
}

// Whether `argument` is option `name`, alone or with its value after '='.
bool isOption(const std::string& argument, const std::string& name) {
    // The '=' is part of the test, so a longer word such as "--games" is not taken for "--game".
    return argument == name || startsWith(argument, name + "=");
}

} // namespace

// The first word that decides wins: "--help --fly" shows the help, while "--fly --help" is
// refused. Flags and values are gathered in `line` as the walk goes, and a value given again
// replaces the earlier one.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // The options of --export seen, for refusing them without it.
    std::vector<std::string> exportParts;
    // The body may move `i` on to the last word an option took, so the increment lands on the next
    // unread word.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // A closing "--" with nothing behind it is accepted and still goes through the checks
            // after the loop. A word behind it is refused, since the game takes no words outside
            // its options.
            if (i + 1 < arguments.size()) {
                return refuse("unexpected argument '" + quotedText(arguments[i + 1]) + "'");
            }
            break;
        }
        // As in GNU programs, --help and --version answer at once, whatever follows.
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        // These return at once as well, so the checks of options against one another are not made
        // for them.
        if (argument == "--runs" || argument == "--records") {
            line.action = argument == "--runs" ? CommandLine::Action::Runs : CommandLine::Action::Records;
            return line;
        }
        if (argument == "--fullscreen") {
            line.options.fullscreen = true;
        } else if (argument == "--print-state") {
            line.options.printState = true;
        } else if (argument == "--no-recording") {
            line.options.noRecording = true;
        } else if (argument == "--record" || startsWith(argument, "--record=")) {
            // The missing word is refused first, because the increment below would otherwise read
            // past the end.
            if (argument == "--record" && i + 1 >= arguments.size()) {
                return refuse("option '--record' requires an argument");
            }
            // 9 is the length of "--record=".
            line.options.recordPath = argument == "--record" ? arguments[++i] : argument.substr(9);
            // An empty recordPath means that no --record was given, so letting an empty name
            // through would drop the option without a word.
            if (line.options.recordPath.empty()) {
                return refuse("option '--record' needs a file name");
            }
        } else if (argument == "--watch" || startsWith(argument, "--watch=")) {
            const std::string problem = takeWatch(arguments, i, line.options);
            if (!problem.empty()) {
                return refuse(problem);
            }
        } else if (isOption(argument, "--export") || isOption(argument, "--game") || isOption(argument, "--from") ||
                   isOption(argument, "--to") || isOption(argument, "--size")) {
            // Without an '=' find() gives npos, and substr() then keeps the whole argument.
            const std::string name = argument.substr(0, argument.find('='));
            const std::string problem = takeExport(arguments, i, name, line.options);
            if (!problem.empty()) {
                return refuse(problem);
            }
            // Kept in the order given, so that the refusal below can name the first one.
            exportParts.push_back(name);
        } else if (startsWith(argument, "--") && argument.find('=') != std::string::npos) {
            const std::string name = argument.substr(0, argument.find('='));
            // Options that take a value were handled above, so a known name here is one that takes
            // none: "--fullscreen=yes" is told so, while "--fly=1" is unrecognized.
            if (name == "--help" || name == "--version" || name == "--fullscreen" || name == "--print-state" ||
                name == "--no-recording" || name == "--runs" || name == "--records") {
                return refuse("option '" + quotedText(name) + "' doesn't allow an argument");
            }
            return refuse("unrecognized option '" + quotedText(argument) + "'");
        } else if (startsWith(argument, "--")) {
            return refuse("unrecognized option '" + quotedText(argument) + "'");
        } else if (startsWith(argument, "-") && argument.size() > 1) {
            // Short options are not split up: "-xy" is refused as 'xy'. A lone "-" goes on to the
            // last branch as an unexpected argument.
            return refuse("invalid option -- '" + quotedText(argument.substr(1)) + "'");
        } else {
            return refuse("unexpected argument '" + quotedText(argument) + "'");
        }
    }
    if (line.options.noRecording && !line.options.recordPath.empty()) {
        return refuse("options '--record' and '--no-recording' cannot be used together");
    }
    if (line.options.watch && !line.options.recordPath.empty()) {
        return refuse("options '--watch' and '--record' cannot be used together");
    }
    if (line.options.exportClip &&
        (line.options.watch || !line.options.recordPath.empty() || line.options.fullscreen)) {
        return refuse("option '--export' makes a video and plays nothing: it goes with '--game', '--from', '--to' "
                      "and '--size' only");
    }
    // --export puts its own name in the list too, but it also sets exportClip, so the name shown
    // here is that of one of the other four.
    if (!line.options.exportClip && !exportParts.empty()) {
        return refuse("option '" + exportParts.front() + "' goes with '--export OUT RECORDING'");
    }
    // exportGame is still 0 when no --game was given, and a time would then not say which game it
    // belongs to.
    if ((line.options.exportFrom || line.options.exportTo) && line.options.exportGame == 0) {
        return refuse("options '--from' and '--to' are times within one game: name it with '--game N'");
    }
    // Equal times are refused too: from 1:30 to 1:30 is 90 to 90, a clip with no length.
    if (line.options.exportFrom && line.options.exportTo && *line.options.exportTo <= *line.options.exportFrom) {
        return refuse("option '--to' must come after '--from'");
    }
    return line;
}

// The size limits and the default 1280x800 are repeated here by hand from takeExport and
// RunOptions, so a change there needs one here.
std::string usageText() {
    return "Usage: ostravel [OPTION]...\n"
           "Steer an alchemist through a world of demons with fire, water and stone.\n"
           "\n"
           "Options:\n"
           "      --fullscreen     start full screen (F11 or Alt+Enter toggles it)\n"
           "      --record FILE    record every frame of every game into FILE, a new file,\n"
           "                       for ostravel-replay to play back\n"
           "      --no-recording   record nothing; otherwise the 20 newest runs are kept in\n"
           "                       ~/.local/state/ostravel/recordings\n"
           "      --watch [FILE]   watch the recorded run in FILE, or the newest kept run\n"
           "                       (see Watching below)\n"
           "      --print-state    print the state of each game as it ends, as it pauses,\n"
           "                       and at exit\n"
           "      --runs           list the kept runs: when, how long, how each game ended\n"
           "                       (R on the title card shows them in the game: Up/Down,\n"
           "                       Page Up/Down, Enter watches, K keeps, Escape goes back)\n"
           "      --records        show your records: fastest win, longest game, most keys\n"
           "                       and most demons destroyed in one game\n"
           "      --export OUT RECORDING\n"
           "                       make a video of the recorded run: OUT is a new .mp4\n"
           "                       (H.264, AAC) or .webm (VP9, Opus) file; no window opens\n"
           "      --game N         only game N of the run (default: every game)\n"
           "      --from M:SS      start at that game time of game N (default: its start)\n"
           "      --to M:SS        end at that game time of game N (default: its end)\n"
           "      --size WxH       the video's size, 320x200 to 3840x2160 (default 1280x800)\n"
           "  -h, --help           show this help and exit\n"
           "      --version        show the version and exit\n"
           "\n"
           "Controls (the keys are yours to change on the options card):\n"
           "  W A S D or the arrows, or the pad   walk\n"
           "  E (pad A)   cast fire        F (pad X)   cast water\n"
           "  G (pad Y)   cast stone       C (pad B)   give up this game\n"
           "  P or Pause (pad Start)   pause, or play on; the options are on the pause card\n"
           "  M           mute, or sound again\n"
           "  F11 or Alt+Enter   full screen or back\n"
           "  Escape      quit (in play, on the pause card and on the title card)\n"
           "The game also pauses when its window loses the focus, unless told not to.\n"
           "On the pause and options cards: Up / Down choose, Enter takes, Left / Right\n"
           "change, Escape or Backspace go back (Escape cancels a key awaited); on a pad\n"
           "the stick or cross moves, A takes, B goes back.\n"
           "\n"
           "Settings are kept in ~/.config/ostravel/settings.ini ($XDG_CONFIG_HOME/ostravel\n"
           "when XDG_CONFIG_HOME is set). The game rewrites only the lines of the settings\n"
           "that change; a file it cannot read is moved aside to settings.ini.unreadable\n"
           "before it writes its own. picture = auto|sharp|fast and vsync = auto|on|off\n"
           "choose the picture's sharpness and vertical sync.\n"
           "\n"
           "Watching:\n"
           "  Space   pause or go on       .   one frame on, while paused\n"
           "  - / +   half or double speed (x1/4 to x8)\n"
           "  Left / Right   back / forward 5 s      Page Down   the next game\n"
           "  Home     the start of this game\n"
           "  Page Up  the start of the previous game (of this one after 3 s)\n"
           "  I        the keys held in the frame     H or ?   the viewer's keys\n"
           "  [ / ]    mark a clip's start / end (within one game)\n"
           "  E        export the marked clip (unmarked: the game on screen) to your\n"
           "           videos folder, at the window's size\n"
           "  Escape   quit\n"
           "\n"
           "Read more with: man 6 ostravel\n";
}

int answerCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.action) {
    case CommandLine::Action::Help:
        out << usageText();
        return 0;
    case CommandLine::Action::Version:
        out << versionText() << '\n';
        return 0;
    case CommandLine::Action::Runs:
        // The status of the listing becomes the exit status of the program.
        return printRuns(out);
    case CommandLine::Action::Records:
        return printRecords(out, err);
    case CommandLine::Action::Refuse:
        err << "ostravel: " << line.problem << "; try 'ostravel --help'\n";
        return kUsageStatus;
    // main() sends Play to the game instead, so this case prints nothing and gives 0. With each
    // action named and no default, a compiler can warn when a new one is left out.
    case CommandLine::Action::Play:
        break;
    }
    return 0;
}

} // namespace Torv
