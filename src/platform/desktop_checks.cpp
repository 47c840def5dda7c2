// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_checks.h"

#include "platform/quoted_text.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Torv {

std::string displayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return "no graphical display: DISPLAY is not set (start the game from a desktop session)";
    // The program's own XOpenDisplay (x_display_retry.cpp): a busy server that refuses
    // the first tries is not taken for a missing one, and a missing one fails at once.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "cannot connect to the X display \"" + quotedText(name) + "\" (is the desktop session running?)";
    XCloseDisplay(display);
    return {};
}

bool hasSoundOutput() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A sound server the user runs (PulseAudio, or PipeWire's PulseAudio socket).
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec))
            return true;
    }
    // Otherwise a sound card with a playback device that ALSA can open directly.
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p')
            return true;
    }
    return false;
}

void chooseAudioOutput() {
    const char* chosen = std::getenv("ALSOFT_DRIVERS");
    if (chosen && *chosen)
        return;
    if (!hasSoundOutput())
        setenv("ALSOFT_DRIVERS", "null", 1);
}

} // namespace Torv
