// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// In the sanitized build every program keeps the OpenGL driver loaded until it exits.
// LeakSanitizer looks for leaks at exit, and what the driver still held when it was
// unloaded would show as leaks of no library at all, which no suppression can tell
// from a leak of ours. Kept loaded, the driver's memory stays reachable, or at worst
// is named, for tests/lsan-suppressions.txt. Every other library unloads as usual.
// The top-level CMakeLists.txt adds this to each executable of a sanitized build.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" int dlclose(void* handle) {
    link_map* library = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library && library->l_name &&
        (std::strstr(library->l_name, "_dri.so") || std::strstr(library->l_name, "libGLX_mesa.so"))) {
        return 0;
    }
    static const auto next = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
    return next(handle);
}
