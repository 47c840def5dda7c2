// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every tool answers --help with its usage on standard output and status 0, without a
// display to open: the arguments are read before anything needs one.
#include "support/processes.h"
#include "support/program_output.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

namespace support = Torv::Test;
using namespace std::chrono_literals;

TEST(ToolHelp, EveryToolPrintsItsUsageWithoutADisplay) {
    support::TempDir dir;
    for (const std::string tool :
         {"ostravel-bench", "ostravel-replay", "ostravel-worldmap", "ostravel-genbench", "ostravel-winplan"}) {
        for (const std::string option : {"--help", "-h"}) {
            SCOPED_TRACE(tool + " " + option);
            const support::ProgramRun r = support::runProgram(support::binDir() + "/" + tool, {option},
                                                              {{"DISPLAY", ""}}, dir.path() + "/out.txt", 60s);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out.rfind("usage: " + tool, 0), 0u) << r.out;
            EXPECT_EQ(r.err, "");
        }
    }
}

} // namespace
