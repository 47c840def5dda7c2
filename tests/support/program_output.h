// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a program prints on its standard output, for the tests that read it: a shell
// started in its place sends the output to a file and then becomes the program (same
// process, same exit status), so GameProcess drives it as it drives the game.
#include "support/x11_session.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Torv::Test {

class ProgramWithOutput {
public:
    // `outPath` receives the standard output; standard error is GameProcess's.
    ProgramWithOutput(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, const std::string& outPath);

    GameProcess& process() { return *process_; }
    std::string stdoutText() const;

private:
    std::string outPath_;
    std::unique_ptr<GameProcess> process_;
};

// How a program run to its end answered.
struct ProgramRun {
    int status = -1; // the exit status, or -1 when it did not end within the time given
    std::string out;
    std::string err;
};

// Runs `program` to its end (killed after `timeout`), its standard output kept in `outPath`.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, const std::string& outPath,
                      std::chrono::milliseconds timeout);

// A whole file's bytes; empty when it cannot be read.
std::string readText(const std::string& path);

} // namespace Torv::Test
