// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/scenarios.h"

#include "script/replay_script.h"
#include "world/random.h"
#include "world/world_generation.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdio>
#include <vector>

namespace Torv::Bench {

namespace {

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

// Hands the game its input, clock and window, and notes when each phase of the frame
// begins: input is read first, the target is asked for just before the clear.
class TimedHost : public FrameHost {
public:
    explicit TimedHost(SceneTarget& scene) : scene(scene) {}
    ActionFlags readInput() override {
        frameStart = Clock::now();
        frameStartCpu = cpuMillis();
        return flags;
    }
    sf::Time elapsed(const sf::Clock&) override { return time; }
    sf::RenderTarget& target() override {
        drawStart = Clock::now();
        drawStartCpu = cpuMillis();
        return scene.target();
    }
    void display() override {
        scene.display();
        drawEnd = Clock::now();
        drawEndCpu = cpuMillis();
    }

    SceneTarget& scene;
    ActionFlags flags = 0;
    sf::Time time;
    Clock::time_point frameStart;
    Clock::time_point drawStart;
    Clock::time_point drawEnd;
    double frameStartCpu = 0.0;
    double drawStartCpu = 0.0;
    double drawEndCpu = 0.0;
};

} // namespace

std::vector<ActionFlags> walkFlags() {
    std::vector<ActionFlags> flags;
    for (const ScriptCommand& command : parseScript(kWalk)) {
        const ActionFlags held = command.kind == ScriptCommand::Kind::Hold ? command.flags : 0;
        for (std::int64_t i = 0; i < command.frames; ++i)
            flags.push_back(held);
    }
    return flags;
}

// One game brought to about `demons` demons, then `frames` frames measured.
ScenarioFigures runScenario(sf::RenderWindow& window, SceneTarget& scene, const GameServices& services,
                            std::size_t demons, int frames, bool cull) {
    Game game(services);
    game.batch.cull = cull;
    TimedHost host(scene);
    // Playing forward draws into a target of one pixel: the world's pass still runs
    // all its logic, but the pictures nobody measures cost next to nothing.
    sf::RenderTexture scratch;
    scratch.create(1, 1);
    const std::vector<ActionFlags> walk = walkFlags();
    // The game ends when the hero dies; a benchmark wants the long game, so he is
    // healed before every frame (the demons still hit and cost their sound).
    auto play = [&](ActionFlags flags, sf::Time time) {
        game.hero->health = 1.f;
        host.flags = flags;
        host.time = time;
        game.frame(host);
    };
    auto playUnseen = [&](ActionFlags flags, sf::Time time) {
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
        play(walk[static_cast<std::size_t>(n) % walk.size()], base + scriptedTime(n));

    ScenarioFigures figures;
    figures.demonsBefore = game.enemies.demons.size();
    Phase update;
    Phase drawing;
    Phase whole;
    std::vector<double> calls;
    std::vector<double> quads;
    Phase floor;
    Phase clearDisplay;
    Phase fillFloor;
    Phase scaledFloor;
    std::vector<double> changes;
    std::vector<double> hidden;
    std::vector<double> cut;
    for (int n = kWarmUp + 1; n <= kWarmUp + frames; ++n) {
        play(walk[static_cast<std::size_t>(n) % walk.size()], base + scriptedTime(n));
        update.add(host.frameStart, host.drawStart, host.frameStartCpu, host.drawStartCpu);
        drawing.add(host.drawStart, host.drawEnd, host.drawStartCpu, host.drawEndCpu);
        whole.add(host.frameStart, host.drawEnd, host.frameStartCpu, host.drawEndCpu);
        calls.push_back(static_cast<double>(game.batch.drawCalls));
        changes.push_back(static_cast<double>(game.batch.textureChanges));
        hidden.push_back(static_cast<double>(game.batch.spritesHidden));
        cut.push_back(static_cast<double>(game.batch.spritesCut));

        // The floor: the same quads from one texture in one call, under the same shader,
        // onto the same picture as the frame.
        const std::vector<sf::Vertex> vertices = game.batch.pictureVertices();
        quads.push_back(static_cast<double>(vertices.size() / 6));
        sf::RenderStates states;
        states.shader = services.shader;
        states.texture = game.atlas.pages.empty() ? game.world.sprites[1].getTexture() : game.atlas.pages[0].get();
        const Clock::time_point floorStart = Clock::now();
        const double floorStartCpu = cpuMillis();
        sf::RenderTarget& picture = scene.target();
        picture.clear(sf::Color::Black);
        picture.draw(vertices.data(), vertices.size(), sf::Triangles, states);
        scene.display();
        const Clock::time_point floorEnd = Clock::now();
        const double floorEndCpu = cpuMillis();
        window.clear(sf::Color::Black);
        window.display();
        floor.add(floorStart, floorEnd, floorStartCpu, floorEndCpu);
        clearDisplay.add(floorEnd, Clock::now(), floorEndCpu, cpuMillis());

        // The fill floor: every window pixel painted once through the lighting shader,
        // whose light still stands where this frame's scene put it, straight into the
        // window at its size (the light shaped on the window for this draw).
        const sf::Vector2f view = window.getView().getSize();
        const sf::Vector2f texels(states.texture->getSize());
        const sf::Vertex quad[4] = {{{0.f, 0.f}, sf::Color::White, {0.f, 0.f}},
                                    {{0.f, view.y}, sf::Color::White, {0.f, texels.y}},
                                    {{view.x, 0.f}, sf::Color::White, {texels.x, 0.f}},
                                    {view, sf::Color::White, texels}};
        if (services.shader) {
            services.shader->setUniform("resolution", sf::Vector2f(window.getSize()));
        }
        const Clock::time_point fillStart = Clock::now();
        const double fillStartCpu = cpuMillis();
        window.clear(sf::Color::Black);
        window.draw(quad, 4, sf::TriangleStrip, states);
        window.display();
        fillFloor.add(fillStart, Clock::now(), fillStartCpu, cpuMillis());

        // The scaled floor: the least a frame drawn through the scene can cost.
        const Clock::time_point scaledStart = Clock::now();
        const double scaledStartCpu = cpuMillis();
        scene.target().clear(sf::Color::Black);
        scene.display();
        scaledFloor.add(scaledStart, Clock::now(), scaledStartCpu, cpuMillis());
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
    figures.fillFloor = spreadOf(fillFloor.wall);
    figures.fillFloorCpu = spreadOf(fillFloor.cpu);
    figures.scaledFloor = spreadOf(scaledFloor.wall);
    figures.scaledFloorCpu = spreadOf(scaledFloor.cpu);
    figures.fillRatio = figures.fillFloor.median > 0.0 ? figures.drawing.median / figures.fillFloor.median : 0.0;
    figures.fillRatioCpu =
        figures.fillFloorCpu.median > 0.0 ? figures.drawingCpu.median / figures.fillFloorCpu.median : 0.0;
    figures.textureChanges = spreadOf(changes);
    figures.hidden = spreadOf(hidden);
    figures.cut = spreadOf(cut);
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
    row("fill floor", f.fillFloor, f.fillFloorCpu);
    row("scaled floor", f.scaledFloor, f.scaledFloorCpu);
    std::printf("  world draw calls median %.0f p99 %.0f (the HUD adds 10), texture changes median %.0f p99 %.0f\n",
                f.drawCalls.median, f.drawCalls.p99, f.textureChanges.median, f.textureChanges.p99);
    std::printf("  world quads median %.0f p99 %.0f; sprites hidden median %.0f, cut median %.0f\n",
                f.floorQuads.median, f.floorQuads.p99, f.hidden.median, f.cut.median);
    std::printf("  drawing / floor  wall %.2f  cpu %.2f    drawing / fill floor  wall %.2f  cpu %.2f\n", f.drawToFloor,
                f.drawToFloorCpu, f.fillRatio, f.fillRatioCpu);
    std::fflush(stdout);
}

double generationMillis(int worlds) {
    Random random;
    CellLayers cells;
    std::vector<double> millis;
    for (int n = 0; n < worlds; ++n) {
        const Clock::time_point start = Clock::now();
        generateWorld(cells.view(), random);
        millis.push_back(millisSince(start, Clock::now()));
    }
    return spreadOf(millis).median;
}

} // namespace Torv::Bench
