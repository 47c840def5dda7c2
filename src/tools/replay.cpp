// ostravel-replay SCRIPT OUTDIR: plays the loop of games from a script of held
// actions instead of the keyboard, on a clock that advances 1/60 s a frame and
// without the frame limit, and writes the screenshots the script asks for. It is how
// the game is looked at without a person at the keyboard.
#include "platform/desktop_checks.h"
#include "app/game_loop.h"
#include "app/hooked_render_window.h"
#include "app/window_antialiasing.h"
#include "app/lighting_shader.h"
#include "replay/replay_script.h"
#include "platform/shutdown_signals.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int kUsageError = 2;

int replay(const std::vector<Torv::ScriptCommand>& commands, const std::string& outDir) {
    // The window keeps the logical 320x200 size, so a screenshot is the frame itself.
    Torv::HookedRenderWindow window(sf::VideoMode(320, 200, 32), "Ostravel",
                                    sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close,
                                    sf::ContextSettings(0, 0, Torv::windowAntialiasing(), 1, 1));
    if (!sf::Shader::isAvailable()) {
        std::cerr << "ostravel-replay: this machine has no shader support\n";
        return 1;
    }
    Torv::TextStore texts;
    Torv::LightingShader shader;
    shader.load(texts.loadText(Torv::Res::kVertexShader), texts.loadText(Torv::Res::kFragmentShader));
    shader.setUniform("resolution", sf::Vector2f(window.getSize()));
    window.setShader(&shader);
    Torv::TextureStore textures;
    Torv::SoundStore sounds;

    Torv::ScriptDriver driver(window, commands, outDir, std::cout);
    Torv::playGames(window, Torv::GameServices{textures, sounds, texts, &shader}, driver);
    // A window closed from outside (or by a signal) still ends with the state.
    if (!driver.finished) {
        std::cout << driver.lastState << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: ostravel-replay SCRIPT OUTDIR\n";
        return kUsageError;
    }
    const std::string scriptPath = argv[1];
    const std::string outDir = argv[2];

    std::ifstream file(scriptPath);
    if (!file) {
        std::cerr << "ostravel-replay: cannot read " << scriptPath << '\n';
        return kUsageError;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<Torv::ScriptCommand> commands;
    try {
        commands = Torv::parseScript(text.str());
    } catch (const Torv::ScriptError& error) {
        std::cerr << "ostravel-replay: " << scriptPath << ": " << error.what() << '\n';
        return kUsageError;
    }

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "ostravel-replay: cannot create " << outDir << ": " << ec.message() << '\n';
        return 1;
    }

    const std::string problem = Torv::displayProblem();
    if (!problem.empty()) {
        std::cerr << "ostravel-replay: " << problem << '\n';
        return 1;
    }
    Torv::chooseAudioOutput();
    Torv::installShutdownSignals();
    try {
        return replay(commands, outDir);
    } catch (const std::exception& error) {
        std::cerr << "ostravel-replay: " << error.what() << '\n';
        return 1;
    }
}
