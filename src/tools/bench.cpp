// ostravel-bench: what a frame of the real game costs, on the display it is started on
// (an Xvfb with software OpenGL is what we measure on). Plays the game code with a
// scripted walk and the 1/60 s clock, no frame limit and no vertical sync, and prints
// median and 99th percentile over the measured frames of: the frame's update (input
// to world bookkeeping), its drawing (clear to display) and the world's draw calls;
// for a fresh game and for games with about 300 and 1,000 demons. Beside each frame
// it times the floor: the same frame's quads as one vertex array from one texture,
// and clear plus display alone. Each phase is timed by the wall clock and by the
// process's CPU time (the rasteriser's threads included). Then world generation, the time from starting the
// `ostravel` program to its title card on screen, and peak resident memory.
//   ostravel-bench [--frames N] [--no-startup] [--size WxH] [--aa N]
// --size and --aa change the window from the game's own (640x400, no antialiasing asked)
// to see what the picture's size and multisampling cost.
// The last line sums up: summary frame_p99_ms_300=... draw_to_floor_300=...
// update_p99_ms_1000=... gen_ms=... startup_ms=... rss_mb_1000=...
#include "app/game.h"
#include "app/hooked_render_window.h"
#include "app/lighting_shader.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "platform/desktop_checks.h"
#include "replay/replay_script.h"
#include "world/random.h"
#include "world/world_generation.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// CPU time of the whole process, the software rasteriser's threads included. On a
// busy machine this is steadier than the wall clock, which also counts the waits for
// a core.
double cpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Spread {
    double median = 0.0;
    double p99 = 0.0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))]; };
    return {at(0.5), at(0.99)};
}

// A walk that scrolls every way, stops, and casts now and then; never gives up.
const char* const kWalk = R"(
hold 48 right
hold 24 down
hold 30 left down
wait 12
hold 40 left
hold 10 fire
hold 30 up
hold 10 water
hold 20 right up
hold 10 stone
hold 36 down
wait 20
)";

std::vector<Torv::ActionFlags> walkFlags() {
    std::vector<Torv::ActionFlags> flags;
    for (const Torv::ScriptCommand& command : Torv::parseScript(kWalk)) {
        const Torv::ActionFlags held = command.kind == Torv::ScriptCommand::Kind::Hold ? command.flags : 0;
        for (std::int64_t i = 0; i < command.frames; ++i)
            flags.push_back(held);
    }
    return flags;
}

// Hands the game its input, clock and window, and notes when each phase of the frame
// begins: input is read first, the target is asked for just before the clear.
class TimedHost : public Torv::FrameHost {
public:
    explicit TimedHost(sf::RenderWindow& window) : window(window) {}
    Torv::ActionFlags readInput() override {
        frameStart = Clock::now();
        frameStartCpu = cpuMillis();
        return flags;
    }
    sf::Time elapsed(const sf::Clock&) override { return time; }
    sf::RenderTarget& target() override {
        drawStart = Clock::now();
        drawStartCpu = cpuMillis();
        return window;
    }
    void display() override {
        window.display();
        drawEnd = Clock::now();
        drawEndCpu = cpuMillis();
    }

    sf::RenderWindow& window;
    Torv::ActionFlags flags = 0;
    sf::Time time;
    Clock::time_point frameStart;
    Clock::time_point drawStart;
    Clock::time_point drawEnd;
    double frameStartCpu = 0.0;
    double drawStartCpu = 0.0;
    double drawEndCpu = 0.0;
};

// Wall-clock and CPU figures of one measured phase.
struct Phase {
    std::vector<double> wall;
    std::vector<double> cpu;
    void add(Clock::time_point start, Clock::time_point end, double startCpu, double endCpu) {
        wall.push_back(millisSince(start, end));
        cpu.push_back(endCpu - startCpu);
    }
};

struct ScenarioFigures {
    std::size_t demonsBefore = 0;
    std::size_t demonsAfter = 0;
    Spread update;
    Spread drawing;
    Spread frame;
    Spread updateCpu;
    Spread drawingCpu;
    Spread frameCpu;
    Spread floorCpu;
    Spread clearDisplayCpu;
    double drawToFloorCpu = 0.0;
    Spread drawCalls;
    Spread floorQuads;
    Spread floor;
    Spread clearDisplay;
    double drawToFloor = 0.0; // median drawing / median floor
    long rssMb = 0;
};

long peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    }
    return 0;
}

// One game brought to about `demons` demons, then `frames` frames measured.
ScenarioFigures runScenario(sf::RenderWindow& window, const Torv::GameServices& services, std::size_t demons,
                            int frames) {
    Torv::Game game(services);
    TimedHost host(window);
    // Playing forward draws into a target of one pixel: the world's pass still runs
    // all its logic, but the pictures nobody measures cost next to nothing.
    sf::RenderTexture scratch;
    scratch.create(1, 1);
    const std::vector<Torv::ActionFlags> walk = walkFlags();
    // The game ends when the hero dies; a benchmark wants the long game, so he is
    // healed before every frame (the demons still hit and cost their sound).
    auto play = [&](Torv::ActionFlags flags, sf::Time time) {
        game.hero->health = 1.f;
        host.flags = flags;
        host.time = time;
        game.frame(host);
    };
    auto playUnseen = [&](Torv::ActionFlags flags, sf::Time time) {
        game.hero->health = 1.f;
        game.frame(flags, time, scratch);
    };

    // The manager spawns one demon a frame when more than a second passes per frame.
    sf::Time time;
    for (int guard = 0; game.enemies.demons.size() < demons && guard < 20 * static_cast<int>(demons); ++guard) {
        time += sf::milliseconds(1001);
        playUnseen(0, time);
    }
    const sf::Time base = time;
    constexpr int kWarmUp = 60;
    for (int n = 1; n <= kWarmUp; ++n)
        play(walk[static_cast<std::size_t>(n) % walk.size()], base + Torv::scriptedTime(n));

    ScenarioFigures figures;
    figures.demonsBefore = game.enemies.demons.size();
    Phase update;
    Phase drawing;
    Phase whole;
    std::vector<double> calls;
    std::vector<double> quads;
    Phase floor;
    Phase clearDisplay;
    for (int n = kWarmUp + 1; n <= kWarmUp + frames; ++n) {
        play(walk[static_cast<std::size_t>(n) % walk.size()], base + Torv::scriptedTime(n));
        update.add(host.frameStart, host.drawStart, host.frameStartCpu, host.drawStartCpu);
        drawing.add(host.drawStart, host.drawEnd, host.drawStartCpu, host.drawEndCpu);
        whole.add(host.frameStart, host.drawEnd, host.frameStartCpu, host.drawEndCpu);
        calls.push_back(static_cast<double>(game.batch.drawCalls));

        // The floor: the same quads from one texture in one call, under the same shader.
        const std::vector<sf::Vertex> vertices = game.batch.pictureVertices();
        quads.push_back(static_cast<double>(vertices.size() / 6));
        sf::RenderStates states;
        states.shader = services.shader;
        states.texture = game.atlas.pages.empty() ? game.world.sprites[1].getTexture() : game.atlas.pages[0].get();
        const Clock::time_point floorStart = Clock::now();
        const double floorStartCpu = cpuMillis();
        window.clear(sf::Color::Black);
        window.draw(vertices.data(), vertices.size(), sf::Triangles, states);
        window.display();
        const Clock::time_point floorEnd = Clock::now();
        const double floorEndCpu = cpuMillis();
        window.clear(sf::Color::Black);
        window.display();
        floor.add(floorStart, floorEnd, floorStartCpu, floorEndCpu);
        clearDisplay.add(floorEnd, Clock::now(), floorEndCpu, cpuMillis());
    }
    figures.demonsAfter = game.enemies.demons.size();
    figures.update = spreadOf(update.wall);
    figures.drawing = spreadOf(drawing.wall);
    figures.frame = spreadOf(whole.wall);
    figures.updateCpu = spreadOf(update.cpu);
    figures.drawingCpu = spreadOf(drawing.cpu);
    figures.frameCpu = spreadOf(whole.cpu);
    figures.drawCalls = spreadOf(calls);
    figures.floorQuads = spreadOf(quads);
    figures.floor = spreadOf(floor.wall);
    figures.clearDisplay = spreadOf(clearDisplay.wall);
    figures.floorCpu = spreadOf(floor.cpu);
    figures.clearDisplayCpu = spreadOf(clearDisplay.cpu);
    figures.drawToFloor = figures.floor.median > 0.0 ? figures.drawing.median / figures.floor.median : 0.0;
    figures.drawToFloorCpu = figures.floorCpu.median > 0.0 ? figures.drawingCpu.median / figures.floorCpu.median : 0.0;
    figures.rssMb = peakRssMb();
    return figures;
}

void printScenario(const char* name, const ScenarioFigures& f) {
    auto row = [](const char* what, const Spread& wall, const Spread& cpu) {
        std::printf("  %-16s wall median %8.3f p99 %8.3f   cpu median %8.3f p99 %8.3f\n", what, wall.median, wall.p99,
                    cpu.median, cpu.p99);
    };
    std::printf("%s: demons %zu..%zu (ms unless said)\n", name, f.demonsBefore, f.demonsAfter);
    row("update", f.update, f.updateCpu);
    row("drawing", f.drawing, f.drawingCpu);
    row("frame", f.frame, f.frameCpu);
    row("floor", f.floor, f.floorCpu);
    row("clear+display", f.clearDisplay, f.clearDisplayCpu);
    std::printf("  world draw calls median %.0f p99 %.0f (the HUD adds 10); world quads median %.0f p99 %.0f\n",
                f.drawCalls.median, f.drawCalls.p99, f.floorQuads.median, f.floorQuads.p99);
    std::printf("  drawing / floor  wall %.2f  cpu %.2f\n", f.drawToFloor, f.drawToFloorCpu);
    std::fflush(stdout);
}

double generationMillis(int worlds) {
    Torv::Random random;
    Torv::GeneratedCells cells;
    std::vector<double> millis;
    for (int n = 0; n < worlds; ++n) {
        const Clock::time_point start = Clock::now();
        Torv::generateWorld(cells.layers(), random);
        millis.push_back(millisSince(start, Clock::now()));
    }
    return spreadOf(millis).median;
}

// --- Start-up: the real program, watched from outside through X ---------------

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

Window findNamedWindow(Display* display, Window parent, const char* name) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
        if (!found)
            found = findNamedWindow(display, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

// Whether the window is on screen and shows anything but black: the title card.
bool showsPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool lit = false;
    for (int y = 0; y < attributes.height && !lit; y += 4) {
        for (int x = 0; x < attributes.width && !lit; x += 4)
            lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
    }
    XDestroyImage(image);
    return lit;
}

std::string programBeside(const char* name) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return name;
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}

// Milliseconds from fork to the title card on screen; negative when it never showed.
double startupMillis(const std::string& program) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1.0;
    XSetErrorHandler(ignoreXError);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double millis = -1.0;
    Window window = 0;
    while (millisSince(start, Clock::now()) < 30000.0) {
        if (!window)
            window = findNamedWindow(display, DefaultRootWindow(display), "Ostravel");
        if (window && showsPicture(display, window)) {
            millis = millisSince(start, Clock::now());
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            XCloseDisplay(display);
            return -1.0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The game closes its window and removes its music file on SIGTERM.
    kill(child, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 5000 && waitpid(child, &status, WNOHANG) != child; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (kill(child, 0) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    XCloseDisplay(display);
    return millis;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool startup = true;
    unsigned width = 640;
    unsigned height = 400;
    unsigned antialiasing = Torv::kWindowAntialiasing;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--no-startup") {
            startup = false;
        } else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%ux%u", &width, &height) == 2 &&
                   width > 0 && height > 0) {
            ++i;
        } else if (arg == "--aa" && i + 1 < argc) {
            antialiasing = static_cast<unsigned>(std::max(0, std::atoi(argv[++i])));
        } else {
            std::fprintf(stderr, "usage: ostravel-bench [--frames N] [--no-startup] [--size WxH] [--aa N]\n");
            return 2;
        }
    }
    const std::string problem = Torv::displayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "ostravel-bench: %s\n", problem.c_str());
        return 1;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    Torv::chooseAudioOutput();

    // The start-up is measured first, while this process holds no window of its own.
    std::vector<double> starts;
    if (startup) {
        const std::string program = programBeside("ostravel");
        for (int run = 0; run < 3; ++run)
            starts.push_back(startupMillis(program));
        std::printf("startup ms to the title card: %.1f %.1f %.1f\n", starts[0], starts[1], starts[2]);
    }
    const double startupMs = spreadOf(starts).median;

    // The game's own window: 320x200 scene shown at 640x400, but unpaced.
    Torv::HookedRenderWindow window(sf::VideoMode(320, 200, 32), "Ostravel bench",
                                    sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close,
                                    sf::ContextSettings(0, 0, antialiasing, 1, 1));
    window.setSize(sf::Vector2u(width, height));
    window.setVerticalSyncEnabled(false);
    window.setFramerateLimit(0);
    if (!sf::Shader::isAvailable()) {
        std::fprintf(stderr, "ostravel-bench: this machine has no shader support\n");
        return 1;
    }
    Torv::TextStore texts;
    Torv::LightingShader shader;
    shader.load(texts.loadText(Torv::Res::kVertexShader), texts.loadText(Torv::Res::kFragmentShader));
    window.setShader(&shader);
    Torv::TextureStore textures;
    Torv::SoundStore sounds;
    const Torv::GameServices services{textures, sounds, texts, &shader};

    std::printf("window %ux%u showing 320x200, antialiasing %u (asked %u)\n", window.getSize().x, window.getSize().y,
                window.getSettings().antialiasingLevel, antialiasing);
    const double genMs = generationMillis(20);
    std::printf("world generation ms (median of 20): %.3f\n", genMs);
    std::fflush(stdout);

    const ScenarioFigures fresh = runScenario(window, services, 6, frames);
    printScenario("fresh game", fresh);
    const ScenarioFigures three = runScenario(window, services, 300, frames);
    printScenario("about 300 demons", three);
    const ScenarioFigures thousand = runScenario(window, services, 1000, frames);
    printScenario("about 1000 demons", thousand);
    std::printf("peak resident memory MB with 1000 demons: %ld\n", thousand.rssMb);

    // The frame's CPU time, as the goal is stated; the wall clock is printed above.
    std::printf("summary frame_p99_ms_300=%.3f draw_to_floor_300=%.2f update_p99_ms_1000=%.3f gen_ms=%.3f "
                "startup_ms=%.1f rss_mb_1000=%ld\n",
                three.frameCpu.p99, three.drawToFloorCpu, thousand.updateCpu.p99, genMs, startupMs, thousand.rssMb);
    return 0;
}
