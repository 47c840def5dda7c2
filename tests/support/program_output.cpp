// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_output.h"

#include <fstream>
#include <sstream>

namespace Torv::Test {

// Runs a program with its standard output in a file, while GameProcess keeps its standard error
// and its process. runProgram() reads both texts before its ProgramWithOutput is destroyed, and
// that destruction kills a program that outlived the timeout.
ProgramWithOutput::ProgramWithOutput(const std::string& program, const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& env, const std::string& outPath)
    : outPath_(outPath) {
    // outPath is $1 and the program $2; after the shift, "$@" is the program with its arguments,
    // each still one word, so spaces and quotes in them need no escaping.
    std::vector<std::string> shellArgs = {"-c", "out=$1; shift; exec \"$@\" >\"$out\"", "sh", outPath, program};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    process_ = std::make_unique<GameProcess>("/bin/sh", shellArgs, env);
}

std::string ProgramWithOutput::stdoutText() const {
    return readText(outPath_);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, const std::string& outPath,
                      std::chrono::milliseconds timeout) {
    ProgramWithOutput run(program, args, env, outPath);
    const auto status = run.process().waitExit(timeout);
    return {status ? *status : -1, run.stdoutText(), run.process().stderrText()};
}

} // namespace Torv::Test
