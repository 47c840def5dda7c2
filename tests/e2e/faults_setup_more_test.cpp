// Broken assets that a game asks for while it is set up, second half: the world's items
// and the demons.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

INSTANTIATE_TEST_SUITE_P(GameSetUpMore, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::GameSetup && id >= 145;
                         })),
                         caseName);

int main(int argc, char** argv) {
    if (const std::optional<int> status = support::runGameIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
