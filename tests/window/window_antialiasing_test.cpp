// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window asks for multisampling except on a software rasteriser, known from the
// renderer string its OpenGL context reports.
#include "window/window_antialiasing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torv;

struct RendererCase {
    std::string renderer;
    bool software;
};

TEST(WindowAntialiasing, AsksForNoneOnlyOnASoftwareRasteriser) {
    const std::vector<RendererCase> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        // Hardware drivers that mention LLVM as their shader compiler are not software.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"virgl (Mesa Intel(R) Iris(R) Xe Graphics)", false},
        // A context that could not say: the game's own wish stands.
        {"", false},
    };
    for (const RendererCase& c : cases) {
        EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
        EXPECT_EQ(antialiasingFor(c.renderer), c.software ? 0u : kAskedAntialiasing) << c.renderer;
    }
    EXPECT_EQ(kAskedAntialiasing, 8u);
}

} // namespace
