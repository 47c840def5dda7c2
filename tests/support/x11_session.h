#pragma once
// Drives a real game process the way a player would, on the X display the test runs
// on: start it with a private temporary directory, find its window, press keys,
// look at the screen, ask the window to close, and collect the exit status.
#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib stays out of this header: its macros clash with GoogleTest.
struct _XDisplay;

namespace Torv::Test {

using Window = unsigned long; // an X window id

// A fresh empty directory under the system's temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

class GameProcess {
public:
    // Starts `program` with `args`; `env` entries are added to (or override) the
    // environment. Standard error is captured in a file readable with stderrText().
    GameProcess(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env);
    ~GameProcess(); // kills the process if it still runs

    pid_t pid() const { return pid_; }
    void signal(int sig) const;
    // The exit status (or 128 + signal when killed by one), or nothing on timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    bool running();
    std::string stderrText() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stderrPath_;
};

// A connection to the test's X display.
class X11Session {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    _XDisplay* display() const { return display_; }
    // The first mapped top-level window whose title is `title`, waiting up to `timeout`.
    std::optional<Window> waitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    bool windowExists(Window window);
    // The window's client area as it shows on screen.
    sf::Image grabWindow(Window window);
    sf::Image grabScreen();
    // What a window manager sends when the player clicks the close button.
    void requestClose(Window window);
    void resize(Window window, unsigned width, unsigned height);

private:
    _XDisplay* display_ = nullptr;
};

// Sends keys with xdotool the way a player presses them (xdotool key names).
void keyDown(const std::string& key);
void keyUp(const std::string& key);
void tapKey(const std::string& key);

void sleepFor(std::chrono::milliseconds duration);

// Polls `condition` every 50 ms until it holds or `timeout` passes.
template <typename Condition> bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        sleepFor(std::chrono::milliseconds(50));
    }
    return condition();
}

// Mean colour of a rectangle of an image, for checks that tolerate scaling.
sf::Color meanColour(const sf::Image& image, unsigned left, unsigned top, unsigned width, unsigned height);
// Sum over channels of the absolute difference of two colours.
int colourDistance(sf::Color a, sf::Color b);
// Fraction of pixels that differ by more than `tolerance` in any channel (images of one size).
double differingFraction(const sf::Image& a, const sf::Image& b, int tolerance);

// The last non-empty line of a program's output, e.g. its final message on standard error.
std::string lastLine(const std::string& text);

// Saves an image under the test output directory; returns the path.
std::string saveArtefact(const sf::Image& image, const std::string& name);

} // namespace Torv::Test
