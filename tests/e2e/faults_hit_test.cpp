// Broken assets of a demon's hit: its sound and its swirl.
// See reliability/broken_asset_check.h for what each broken asset must do.
#include "reliability/broken_asset_check.h"

INSTANTIATE_TEST_SUITE_P(DemonsHit, BrokenAsset, ::testing::ValuesIn(casesWhere([](ResourceId id, AssetFault) {
                             return momentOf(id) == Moment::Hit;
                         })),
                         caseName);

int main(int argc, char** argv) {
    if (const std::optional<int> status = support::runGameIfAsked(argc, argv))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
