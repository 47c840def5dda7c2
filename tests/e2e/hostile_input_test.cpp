// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped programs given hostile input, as a stranger's file or argument reaches
// them: each is refused at once with one line of printable text and status 2, before
// any window opens, in a small and bounded amount of memory; a recording that cannot
// be started leaves no file; and the replay tool's screenshots never replace a file
// or write through a link.
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace support = Torv::Test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What one run left behind. The default status of -1 survives only a timeout; a normal end gives 0
// to 255 and a death by signal 128 plus its number, so the cases cannot be confused.
struct Measured {
    int status = -1; // -1: still running when the time was up
    std::string out;
    std::string err;
    long peakKiB = 0; // the most memory the program held at once
};

// Keeps what a pipe holds now, up to `most` bytes in all.
void drain(int fd, std::string& into, std::size_t most) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        // Reading goes on past the cap and drops the surplus, so a program that prints a lot is
        // not stuck on a full pipe. With a cap of 1048576 and 1048000 bytes kept, a read of 4096
        // adds 576; the inner min keeps the unsigned subtraction from wrapping.
        into.append(buffer, std::min(static_cast<std::size_t>(got), most - std::min(most, into.size())));
    }
}

// Runs `argv` to its end with `env` added, measuring its peak resident memory. Its
// output goes to pipes, which no file size limit of the program touches.
Measured runMeasured(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    int out[2], err[2];
    // Non-blocking, so that drain can come back to the waiting loop; close-on-exec, so that the
    // program does not inherit the pipes' original descriptors.
    if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    // In the child, the copies made by dup2 lose close-on-exec and so outlive execv. Clearing the
    // flags makes the program's own writes block as usual instead of failing when a pipe is full;
    // the reading ends have flags of their own and stay non-blocking. Status 127 means that the
    // program could not be started.
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::fcntl(1, F_SETFL, 0);
        ::fcntl(2, F_SETFL, 0);
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Measured run;
    int status = 0;
    rusage usage{};
    const auto end = std::chrono::steady_clock::now() + 60s;
    pid_t done = 0;
    constexpr std::size_t kMost = 1 << 20;
    // The pipes are emptied while waiting, not just at the end: a program blocked on a full pipe
    // would never exit and would look like a hang. wait4 rather than waitpid, because it also
    // fills in the memory use of this one child.
    while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < end) {
        drain(out[0], run.out, kMost);
        drain(err[0], run.err, kMost);
        std::this_thread::sleep_for(20ms);
    }
    // Still running after 60 seconds: it is killed and reaped, and the status stays -1.
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &usage);
    } else {
        // A crash by SIGSEGV, signal 11, becomes 139, as a shell would report it.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Whatever was written between the last look and the exit is still in the pipes.
    drain(out[0], run.out, kMost);
    drain(err[0], run.err, kMost);
    ::close(out[0]);
    ::close(err[0]);
    // Linux gives ru_maxrss in KiB, the unit of kMemoryBoundKiB.
    run.peakKiB = usage.ru_maxrss;
    return run;
}

bool oneLineOfText(const std::string& text) {
    // The last byte is left out here because it should be the newline; a newline any earlier is
    // below 0x20 and fails. The cast lets bytes from 0x80 up pass, which a signed char would make
    // negative.
    const bool printable = std::all_of(text.begin(), text.end() - (text.empty() ? 0 : 1),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; });
    // Empty text has no newline, so the count fails before back() could be called on it.
    return printable && std::count(text.begin(), text.end(), '\n') == 1 && text.back() == '\n';
}

// A file of `bytes`, all zeros but `start`, that takes no room on the disk.
std::string sparseFile(const std::string& path, const std::string& start, off_t bytes, const std::string& end = {}) {
    // The temporary stream closes at the end of the statement, so `start` is in the file before
    // truncate stretches it with zeros.
    std::ofstream(path, std::ios::binary) << start;
    EXPECT_EQ(::truncate(path.c_str(), bytes), 0);
    // `end` goes after the zeros, so the file is `bytes` plus the length of `end` long.
    std::ofstream(path, std::ios::binary | std::ios::app) << end;
    return path;
}

// Well above what either program needs to refuse a file, far below the files given.
constexpr long kMemoryBoundKiB = 100 * 1024;
// 1048576 KiB, about ten times the bound of 102400 KiB: a program that read such a file whole
// would go over it.
constexpr off_t kGiB = 1 << 30;

class HostileInput : public ::testing::Test {
protected:
    std::string replay() const { return support::binDir() + "/ostravel-replay"; }
    std::string game() const { return support::binDir() + "/ostravel"; }
    // Binary and written by the string's length, so a NUL inside `text` reaches the file.
    std::string file(const std::string& name, const std::string& text) const {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    support::TempDir dir;
    // Serves as TMPDIR for the game, apart from the inputs and recordings in `dir`.
    support::TempDir scratch;
};

TEST_F(HostileInput, EveryRefusalIsOneLineAtOnceBeforeAWindowInBoundedMemory) {
    struct Case {
        std::string what;
        // Called just before the case runs, so each input file is made only then.
        std::function<std::vector<std::string>()> command;
        // A part of the error text, not all of it: paths in front of it vary with the temporary
        // folder.
        std::string says;
        // The replay tool shows its fixed usage text below a bad argument's line.
        bool usageFollows = false;
    };
    const std::string header = "ostravel-recording 1\n";
    const std::vector<Case> cases = {
        {"a named pipe no one writes to",
         [&] {
             // Opening a pipe to read normally waits for a writer, so a tool that simply opened it
             // would hang until the time limit.
             const std::string pipe = dir.path() + "/pipe";
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             return std::vector<std::string>{replay(), pipe, dir.path() + "/out"};
         },
         "pipe: it is a named pipe, not a regular file"},
        {"an endless stream",
         [&] {
             return std::vector<std::string>{replay(), "/dev/zero", dir.path() + "/out"};
         },
         "cannot read /dev/zero: it is a device, not a regular file"},
        {"a folder",
         [&] {
             return std::vector<std::string>{replay(), dir.path(), dir.path() + "/out"};
         },
         ": it is a folder, not a file"},
        {"a script of one line of 1 GiB of zeros",
         [&] {
             return std::vector<std::string>{replay(), sparseFile(dir.path() + "/zeros", "", kGiB),
                                             dir.path() + "/out"};
         },
         "zeros: line 1: a line longer than 4096 bytes, no line of a script: \"\\x00\\x00\\x00"},
        // Not only zeros to its end (a power cut's), so a line, and far too long a one.
        {"a recording whose second line is 1 GiB long",
         [&] {
             return std::vector<std::string>{replay(), sparseFile(dir.path() + "/long.rec", header + "40", kGiB, "1"),
                                             dir.path() + "/out"};
         },
         "long.rec: line 2: a line longer than 256 bytes, no line of a recording: \"40\\x00\\x00"},
        {"a recording line holding terminal controls",
         [&] {
             // The controls must come back as visible text: the one ESC byte as the four
             // characters \x1b.
             return std::vector<std::string>{replay(), file("esc.rec", header + "game 1\n\x1b]0;owned\x07\x1b[2J 10\n"),
                                             dir.path() + "/out"};
         },
         "esc.rec: line 3: expected a frame (actions in hexadecimal and a time in microseconds) or \"game N\", got "
         "\"\\x1b]0;owned\\x07\\x1b[2J 10\""},
        {"a script line holding terminal controls and a NUL",
         [&] {
             // The length is given because the NUL would otherwise end the string after "ho"; 19
             // counts it and the last newline.
             return std::vector<std::string>{replay(), file("esc.txt", std::string("wait 1\nho\0ld\x1b[2J 1\n", 19)),
                                             dir.path() + "/out"};
         },
         "esc.txt: line 2: unknown command \"ho\\x00ld\\x1b[2J\""},
        {"a cut-off recording line of binary garbage",
         [&] {
             // The literal is split after \x7f because E is a hexadecimal digit and would be taken
             // into the escape. No newline follows, which makes the line a cut-off one.
             return std::vector<std::string>{replay(),
                                             file("garbage.rec", header + "\x7f"
                                                                          "ELF\x02\x01\xff"),
                                             dir.path() + "/out"};
         },
         "garbage.rec: line 2: the recording ends in a cut-off line that is no start of a frame"},
        {"a game without frames before another",
         [&] {
             return std::vector<std::string>{replay(), file("empty.rec", header + "game 1\ngame 2\n0 10\n"),
                                             dir.path() + "/out"};
         },
         "empty.rec: line 3: game 1 has no frame, yet another game follows it"},
        {"a shot name longer than a file name can be",
         [&] {
             // With ".png" the 252 bytes make 256, one more than the 255 that Linux file systems
             // commonly allow.
             return std::vector<std::string>{replay(), file("shot.txt", "wait 1\nshot " + std::string(252, 'n') + "\n"),
                                             dir.path() + "/out"};
         },
         "shot.txt: line 2: the shot name is 252 bytes long"},
        {"a replay option's value holding controls",
         [&] {
             return std::vector<std::string>{replay(), "--shot-every", "1\n\x1b[2Jfake: line", "a", "b"};
         },
         "ostravel-replay: option '--shot-every' needs a number of frames above 0, got '1\\n\\x1b[2Jfake: line'", true},
        {"a game argument holding a newline and controls",
         [&] {
             // Printed raw, the newline would let the argument forge a second message that seems
             // to come from the game.
             return std::vector<std::string>{game(), "--\x1b]0;owned\x07\nostravel: fake"};
         },
         "ostravel: unrecognized option '--\\x1b]0;owned\\x07\\nostravel: fake'; try 'ostravel --help'"},
        {"a game argument of 1 MiB",
         [&] {
             return std::vector<std::string>{game(), std::string(100000, 'x')};
         },
         "ostravel: unexpected argument '" + std::string(80, 'x') + "...'; try 'ostravel --help'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> command = c.command();
        // No display: the input is judged before a window could open.
        const Measured r = runMeasured(command, {{"DISPLAY", ""}, {"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 400);
        // Without a newline, npos + 1 wraps to 0 and the message is empty, which oneLineOfText
        // refuses.
        const std::string message = c.usageFollows ? r.err.substr(0, r.err.find('\n') + 1) : r.err;
        EXPECT_TRUE(oneLineOfText(message)) << ::testing::PrintToString(r.err.substr(0, 400));
        if (c.usageFollows) {
            // rfind from position 0 asks whether the rest starts with the usage text.
            EXPECT_EQ(r.err.substr(message.size()).rfind("usage: ostravel-replay ", 0), 0u) << r.err;
        }
        // Holds for the 1 GiB lines too, so a message may quote only the beginning of its input.
        EXPECT_LT(r.err.size(), 600u);
        EXPECT_EQ(r.out, "");
        EXPECT_LT(r.peakKiB, kMemoryBoundKiB);
    }
    EXPECT_FALSE(fs::exists(dir.path() + "/out")) << "the output folder is made only for a run that plays";
}

TEST_F(HostileInput, ARecordingThatCannotBeStartedLeavesNoFile) {
    // A file size limit of zero fails the recording's first write as a full disk does.
    const std::string path = dir.path() + "/run.rec";
    // The shell sets the limit, and exec then puts the game in its place under the same process
    // id, so status and memory are the game's. "$0" is the game and "$@" its arguments. Writing
    // past the limit raises SIGXFSZ, which by default kills a process; status 2 shows that the
    // game got the error instead.
    const Measured full = runMeasured({"/bin/sh", "-c", "ulimit -f 0 && exec \"$0\" \"$@\"", game(), "--record", path},
                                      {{"ALSOFT_DRIVERS", "null"}, {"TMPDIR", scratch.path()}});
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_EQ(full.err, "ostravel: cannot write the recording " + path + ": File too large\n");
    EXPECT_FALSE(fs::exists(path)) << "the same command, once there is room, would be refused";

    // The folder does not exist, so opening the file fails, and the ESC in its name must be
    // escaped in the message.
    const Measured named = runMeasured({game(), "--record", dir.path() + "/no folder/\x1b[2J.rec"},
                                       {{"ALSOFT_DRIVERS", "null"}, {"TMPDIR", scratch.path()}});
    EXPECT_EQ(named.status, 2) << named.err;
    EXPECT_EQ(named.err,
              "ostravel: cannot record to " + dir.path() + "/no folder/\\x1b[2J.rec: No such file or directory\n");
}

TEST_F(HostileInput, ScreenshotsNeverReplaceAFileNorFollowALink) {
    const std::string out = dir.path() + "/out";
    fs::create_directories(out);
    std::ofstream(out + "/mine.png") << "the player's own\n";
    const std::string target = dir.path() + "/target";
    std::ofstream(target) << "kept\n";
    // A plain open for writing at planted.png would go through the link and overwrite the target.
    ASSERT_EQ(::symlink(target.c_str(), (out + "/planted.png").c_str()), 0);

    // Both shot names are taken already, one by a file and one by the link.
    const Measured r = runMeasured({replay(), file("shots.txt", "wait 2\nshot mine\nshot planted\n"), out},
                                   {{"ALSOFT_DRIVERS", "null"}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(support::readText(out + "/mine.png"), "the player's own\n");
    EXPECT_EQ(support::readText(target), "kept\n");
    EXPECT_TRUE(fs::is_symlink(out + "/planted.png"));
    for (const std::string name : {"mine", "planted"}) {
        // The size tells a real picture from an empty or barely begun file.
        EXPECT_GT(fs::file_size(out + "/" + name + "-2.png"), 1000u) << name;
        EXPECT_NE(r.err.find("ostravel-replay: " + out + "/" + name +
                             ".png already exists, and a picture never replaces a file: this one is " + out + "/" +
                             name + "-2.png\n"),
                  std::string::npos)
            << r.err;
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(out)) {
        left.push_back(entry.path().filename().string());
    }
    // A folder is listed in no fixed order. Sorted, "mine-2.png" comes before "mine.png" because
    // '-' is below '.'.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"mine-2.png", "mine.png", "planted-2.png", "planted.png"}));
}

} // namespace
