#pragma once
// What a cell is; the look and the tint only decide how it is drawn.
#include <cstdint>

namespace Torv {

enum TileKind : std::int32_t {
    Ground = 0,
    Fire = 1,
    Water = 3,
    Potion = 9,
    Key = 10,
    Exit = 11,
};

} // namespace Torv
