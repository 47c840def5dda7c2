#include "support/x_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sys/wait.h>
#include <thread>

namespace Torv::Test {

namespace {

constexpr int kAttempts = 20;

XCommandResult runOnce(const std::string& command) {
    XCommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        result.output = "cannot start: " + command;
        return result;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    return result;
}

// What the helpers print when their connection is refused: xdotool "Can't open display",
// xwininfo, xprop and xwd "unable to open display", ImageMagick "unable to open X server".
bool displayRefused(std::string output) {
    std::transform(output.begin(), output.end(), output.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return output.find("open display") != std::string::npos || output.find("open x server") != std::string::npos;
}

} // namespace

XCommandResult runXCommand(const std::string& command) {
    XCommandResult result;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        result = runOnce(command);
        if (result.status == 0 || !displayRefused(result.output))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return result;
}

} // namespace Torv::Test
