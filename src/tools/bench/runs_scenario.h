// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `ostravel-bench --runs`: the list of kept runs over a folder of 20 runs of an hour
// each, as `ostravel --runs` reads it (the header, game and end lines of each), beside
// the whole reader on the same files, and the runs card over them: to its first
// picture and to every row filled.
namespace Torv::Bench {

// Prints the figures and the summary line; returns the exit status.
int runRunsScenario(int runs, int minutes);

} // namespace Torv::Bench
