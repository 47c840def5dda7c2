// Broken assets that the game asks for at start, at the end of a game and on a pickup,
// and the four it never checks.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

INSTANTIATE_TEST_SUITE_P(StartPlayAndEnd, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) != Moment::GameSetup && momentOf(id) != Moment::Hit &&
                                    momentOf(id) != Moment::Cast;
                         })),
                         caseName);

int main(int argc, char** argv) {
    if (const std::optional<int> status = support::runGameIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
