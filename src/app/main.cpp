// Ostravel's executable: the game over the assets built into it.
#include "app/ostravel_main.h"

int main() {
    return Torv::ostravelMain(Torv::embeddedResources());
}
