// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/processes.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs shell commands and child programs for the tests and collects what they leave. GameProcess
// builds the child's environment, forks, and sends standard error to a file that can be read while
// the child runs. Its end is noticed only through waitExit(), which running() and the destructor
// also go through, so the status is collected in one place and kept.
extern char** environ;

namespace Torv::Test {

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        result.output = "cannot start: " + command;
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    // A command the shell cannot find still exits normally, with 127; -1 stands for a failed
    // pclose or a shell killed by a signal.
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    return result;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ostravel-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A directory whose owner permissions were taken away could not be emptied. Both calls report
    // through ec, because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    return names;
}

GameProcess::GameProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env) {
    char pattern[] = "/tmp/ostravel-stderr-XXXXXX";
    const int errFd = mkstemp(pattern);
    if (errFd < 0)
        throw std::runtime_error("cannot create stderr capture file");
    stderrPath_ = pattern;

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : env)
        merged[key] = value;
    // This asks env, not merged: a value inherited from the tester's environment is replaced by
    // the private folder too.
    if (env.count("XDG_STATE_HOME") == 0) {
        stateHome_.emplace();
        merged["XDG_STATE_HOME"] = stateHome_->path();
    }
    if (env.count("XDG_CONFIG_HOME") == 0) {
        configHome_.emplace();
        merged["XDG_CONFIG_HOME"] = configHome_->path();
    }
    // envp in the child points into these strings, so they have to stay alive and unchanged until
    // execve.
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : merged)
        envStrings.push_back(key + "=" + value);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(errFd, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : envStrings)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and waitExit() then reports 127.
        _exit(127);
    }
    close(errFd);
}

// The child is killed and reaped here, before the members go, so the private state and config
// folders are removed after the process that writes to them has ended.
GameProcess::~GameProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        waitExit(std::chrono::milliseconds(5000));
    }
    std::remove(stderrPath_.c_str());
}

void GameProcess::signal(int sig) const {
    ::kill(pid_, sig);
}

// A child can be reaped only once, so the status is kept and later calls return it at once. The
// loop body runs before the clock is looked at, which gives running() its one check with a timeout
// of 0; a live child costs it one 20 ms sleep.
std::optional<int> GameProcess::waitExit(std::chrono::milliseconds timeout) {
    if (status_)
        return status_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // A child ended by SIGKILL, signal 9, gives 137.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool GameProcess::running() {
    return !waitExit(std::chrono::milliseconds(0)).has_value();
}

std::string GameProcess::stderrText() const {
    std::ifstream in(stderrPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::string lastLine(const std::string& text) {
    std::string line, last;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty())
            last = line;
    }
    return last;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace Torv::Test
