#include "world/random.h"

namespace Torv {

Random& runRandom() {
    static Random random;
    return random;
}

} // namespace Torv
