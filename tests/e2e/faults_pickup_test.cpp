// The pickup sound broken: the hero walks to the first world's nearest potion.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

INSTANTIATE_TEST_SUITE_P(Pickup, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::Pickup;
                         })),
                         caseName);

int main(int argc, char** argv) {
    if (const std::optional<int> status = support::runGameIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
