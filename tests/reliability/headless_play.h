// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing the real game without drawing it, for runs of hours of game time: a render
// target that takes every draw and shows nothing (the world's per-frame logic still
// runs, since it lives in the drawing), and the process's own resource figures that
// the long runs watch.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <cstddef>
#include <dirent.h>
#include <malloc.h>

namespace Torv::Test {

// A 320x200 target that never activates: SFML skips the GL work of every draw and
// clear on it, while sprites, texts and the game's own logic go on as in play.
class HeadlessTarget : public sf::RenderTarget {
public:
    HeadlessTarget() { initialize(); }
    sf::Vector2u getSize() const override { return {320, 200}; }
    bool setActive(bool) override { return false; }
};

// Bytes the allocator has handed out and not taken back (0 under a sanitizer, whose
// allocator does not report them).
inline std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Open file descriptors of this process.
inline int openFileCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// Texture objects alive in the GL share group; needs an active context. SFML hands out
// small names, so the first few thousand cover every texture the game makes. The call
// is looked up at run time, so the tests need not link the GL library themselves.
inline int liveTextureCount() {
    using IsTexture = GLboolean (*)(GLuint);
    const auto isTexture = reinterpret_cast<IsTexture>(sf::Context::getFunction("glIsTexture"));
    if (!isTexture)
        return -1;
    int count = 0;
    for (GLuint name = 1; name < 4096; ++name)
        count += isTexture(name) ? 1 : 0;
    return count;
}

} // namespace Torv::Test
