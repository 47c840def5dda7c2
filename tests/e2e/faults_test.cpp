// Broken assets that the game asks for at start, during play and at the end of a game,
// and the four it never checks; the assets of a game's set-up are tried by
// faults_setup_test.cpp. See reliability/broken_asset_check.h for what each must do.
#include "reliability/broken_asset_check.h"

INSTANTIATE_TEST_SUITE_P(StartPlayAndEnd, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) != Moment::GameSetup;
                         })),
                         caseName);

int main(int argc, char** argv) {
    if (const std::optional<int> status = support::runGameIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
