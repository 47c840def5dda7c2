#include "support/x11_session.h"

#include "support/test_paths.h"
#include "support/x_command.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Torv::Test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "ostravel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    return names;
}

GameProcess::GameProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env) {
    char pattern[] = "/tmp/ostravel-stderr-XXXXXX";
    const int errFd = mkstemp(pattern);
    if (errFd < 0)
        throw std::runtime_error("cannot create stderr capture file");
    stderrPath_ = pattern;

    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : env)
        merged[key] = value;
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : merged)
        envStrings.push_back(key + "=" + value);

    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(errFd, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : envStrings)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(errFd);
}

GameProcess::~GameProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        waitExit(std::chrono::milliseconds(5000));
    }
    std::remove(stderrPath_.c_str());
}

void GameProcess::signal(int sig) const {
    ::kill(pid_, sig);
}

std::optional<int> GameProcess::waitExit(std::chrono::milliseconds timeout) {
    if (status_)
        return status_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return status_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool GameProcess::running() {
    return !waitExit(std::chrono::milliseconds(0)).has_value();
}

std::string GameProcess::stderrText() const {
    std::ifstream in(stderrPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

X11Session::X11Session() {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("tests need an X display (run them under xvfb-run)");
}

X11Session::~X11Session() {
    if (display_)
        XCloseDisplay(display_);
}

namespace {

std::string windowTitle(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::optional<Window> findTitled(Display* display, Window parent, const std::string& title) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            windowTitle(display, children[i]) == title)
            found = children[i];
        else
            found = findTitled(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

std::optional<Window> X11Session::waitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    std::optional<Window> found;
    waitUntil(
        [&] {
            // A window may vanish while the tree is walked (a game that just ended).
            XSync(display_, False);
            auto previous = XSetErrorHandler(ignoreErrors);
            found = findTitled(display_, DefaultRootWindow(display_), title);
            XSync(display_, False);
            XSetErrorHandler(previous);
            return found.has_value();
        },
        timeout);
    return found;
}

bool X11Session::windowExists(Window window) {
    auto previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0;
    XSync(display_, False);
    XSetErrorHandler(previous);
    return exists;
}

namespace {

sf::Image toImage(XImage* ximage, unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(ximage, static_cast<int>(x), static_cast<int>(y));
            image.setPixel(x, y, sf::Color((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
        }
    return image;
}

} // namespace

sf::Image X11Session::grabWindow(Window window) {
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    // A window that has gone is reported as an exception, not an X error that ends the test.
    auto previous = XSetErrorHandler(ignoreErrors);
    const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0 &&
                        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (!exists)
        throw std::runtime_error("the window has gone");
    // Read from the root window: what the player sees, whatever the game buffered.
    // Only the part of the window that lies on the screen can be read.
    const int screen = DefaultScreen(display_);
    const int width = std::min(attributes.width, DisplayWidth(display_, screen) - x);
    const int height = std::min(attributes.height, DisplayHeight(display_, screen) - y);
    if (x < 0 || y < 0 || width <= 0 || height <= 0)
        throw std::runtime_error("the window is not on the screen");
    XImage* ximage = XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
    if (!ximage)
        throw std::runtime_error("cannot read the screen");
    sf::Image image = toImage(ximage, width, height);
    XDestroyImage(ximage);
    return image;
}

sf::Image X11Session::grabScreen() {
    const int screen = DefaultScreen(display_);
    const unsigned width = DisplayWidth(display_, screen), height = DisplayHeight(display_, screen);
    XImage* ximage = XGetImage(display_, DefaultRootWindow(display_), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!ximage)
        throw std::runtime_error("cannot read the screen");
    sf::Image image = toImage(ximage, width, height);
    XDestroyImage(ximage);
    return image;
}

void X11Session::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void X11Session::resize(Window window, unsigned width, unsigned height) {
    XResizeWindow(display_, window, width, height);
    XFlush(display_);
}

namespace {
void xdotool(const std::string& args) {
    const XCommandResult result = runXCommand("xdotool " + args);
    if (result.status != 0)
        throw std::runtime_error("xdotool failed: xdotool " + args + ": " + result.output);
}
} // namespace

void keyDown(const std::string& key) {
    xdotool("keydown " + key);
}
void keyUp(const std::string& key) {
    xdotool("keyup " + key);
}
void tapKey(const std::string& key) {
    keyDown(key);
    sleepFor(std::chrono::milliseconds(80));
    keyUp(key);
}

void sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

sf::Color meanColour(const sf::Image& image, unsigned left, unsigned top, unsigned width, unsigned height) {
    unsigned long r = 0, g = 0, b = 0, n = 0;
    for (unsigned y = top; y < top + height && y < image.getSize().y; ++y)
        for (unsigned x = left; x < left + width && x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    if (n == 0)
        return sf::Color::Black;
    return sf::Color(r / n, g / n, b / n);
}

int colourDistance(sf::Color a, sf::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

double differingFraction(const sf::Image& a, const sf::Image& b, int tolerance) {
    if (a.getSize() != b.getSize())
        return 1.0;
    unsigned long differing = 0;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance)
                ++differing;
        }
    return static_cast<double>(differing) / (static_cast<double>(a.getSize().x) * a.getSize().y);
}

std::string lastLine(const std::string& text) {
    std::string line, last;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty())
            last = line;
    }
    return last;
}

std::string saveArtefact(const sf::Image& image, const std::string& name) {
    const std::string path = outputDir() + "/" + name + ".png";
    image.saveToFile(path);
    return path;
}

} // namespace Torv::Test
