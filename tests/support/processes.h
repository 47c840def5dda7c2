// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Processes a test starts and waits for: a private temporary directory, a child
// program with its standard error kept, and polling until something holds.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Torv::Test {

struct CommandResult {
    int status = -1;    // exit status, or -1 when the command could not run or was killed
    std::string output; // standard output and standard error together
};

// Runs `command` with /bin/sh and collects what it prints.
CommandResult runCommand(const std::string& command);

// Quotes a string for /bin/sh.
std::string shellQuote(const std::string& text);

// A fresh empty directory under the system's temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

class GameProcess {
public:
    // Starts `program` with `args`; `env` entries are added to (or override) the
    // environment. Standard error is captured in a file readable with stderrText().
    // Unless `env` names them, XDG_STATE_HOME and XDG_CONFIG_HOME are private folders of
    // the process's own, removed with it: the runs the game keeps and the settings it
    // writes never reach the tester's home.
    GameProcess(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env);
    ~GameProcess(); // kills the process if it still runs

    pid_t pid() const { return pid_; }
    void signal(int sig) const;
    // The exit status (or 128 + signal when killed by one), or nothing on timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    bool running();
    std::string stderrText() const;

private:
    std::optional<TempDir> stateHome_;
    std::optional<TempDir> configHome_;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stderrPath_;
};

void sleepFor(std::chrono::milliseconds duration);

// Polls `condition` every 50 ms until it holds or `timeout` passes.
template <typename Condition> bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        sleepFor(std::chrono::milliseconds(50));
    }
    return condition();
}

// The last non-empty line of a program's output, e.g. its final message on standard error.
std::string lastLine(const std::string& text);
// Every line of `text`, empty ones included, without their newlines.
std::vector<std::string> linesOf(const std::string& text);

} // namespace Torv::Test
