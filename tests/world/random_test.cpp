// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "world/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds the generator to the C standard's sample sequence and to the range 0 to kMax, and checks
// that runRandom hands out one shared instance whose state carries on between calls.
TEST(Random, FollowsTheCStandardSampleSequenceFromStateOne) {
    // The sample generator of the C standard, never seeded, starts like this.
    const std::vector<int> expected = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    Torv::Random random;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(random.rand(), expected[i]) << "draw " << i;
}

TEST(Random, StaysWithinZeroTo32767) {
    Torv::Random random;
    int lowest = Torv::Random::kMax;
    int highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int r = random.rand();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, Torv::Random::kMax);
}

TEST(Random, RunSequenceIsOneInstanceThatCarriesOn) {
    Torv::Random& run = Torv::runRandom();
    EXPECT_EQ(&run, &Torv::runRandom());
    // The copy takes over the current state, so its draw foretells the run's next number without
    // using it up.
    Torv::Random copy = run;
    const int expected = copy.rand();
    EXPECT_EQ(Torv::runRandom().rand(), expected);
}

} // namespace
