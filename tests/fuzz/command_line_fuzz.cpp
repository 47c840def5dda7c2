// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line under any arguments (the input split at its NUL bytes, as
// the system hands a program its arguments). A refused command line is answered with
// one printable line and status 2; one that plays records only to a name it was given.
#include "fuzz/fuzz_check.h"
#include "shell/options.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using Torv::Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\0', start)) != std::string::npos; start = end + 1) {
        arguments.push_back(input.substr(start, end - start));
    }
    if (start < input.size()) {
        arguments.push_back(input.substr(start));
    }
    const Torv::CommandLine line = Torv::parseCommandLine(arguments);
    std::ostringstream out, err;
    const int status = Torv::answerCommandLine(line, out, err);
    Torv::Fuzz::refused = line.action == Torv::CommandLine::Action::Refuse;
    switch (line.action) {
    case Torv::CommandLine::Action::Refuse: {
        check(status == Torv::kUsageStatus, "a refusal ends with the usage status", line.problem);
        const std::string message = err.str();
        check(!message.empty() && message.back() == '\n', "a refusal is a line", message);
        Torv::Fuzz::checkRefusal(message.substr(0, message.size() - 1));
        check(out.str().empty(), "a refusal prints nothing on standard output", message);
        break;
    }
    case Torv::CommandLine::Action::Play: {
        check(status == 0 && out.str().empty() && err.str().empty(), "playing prints nothing yet");
        const std::string& path = line.options.recordPath;
        check(path.empty() || std::any_of(arguments.begin(), arguments.end(),
                                          [&](const std::string& a) { return a == path || a == "--record=" + path; }),
              "the recording goes only where an argument says", path);
        break;
    }
    case Torv::CommandLine::Action::Runs:
    case Torv::CommandLine::Action::Records:
        check(status == 0 && !out.str().empty(), "the runs and the records print on standard output, always");
        break;
    case Torv::CommandLine::Action::Help:
    case Torv::CommandLine::Action::Version:
        check(status == 0 && !out.str().empty() && err.str().empty(), "help and version print on standard output");
        break;
    }
    return 0;
}
