#include "support/fake_assets.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Context.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace Torv::Test {

namespace {

// SFML 2.5 only encodes to files; go through a private temporary one.
std::filesystem::path tempPath(const std::string& extension) {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("ostravel-fake-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + extension);
}

std::string readAndRemove(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    in.close();
    std::filesystem::remove(path);
    return bytes.str();
}

} // namespace

sf::Color fakeColour(ResourceId id) {
    return sf::Color(static_cast<sf::Uint8>((id * 67) % 256), static_cast<sf::Uint8>((id * 131 + 50) % 256),
                     static_cast<sf::Uint8>((id * 29 + 100) % 256));
}

std::string solidPng(sf::Color colour, unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height, colour);
    const auto path = tempPath(".png");
    if (!image.saveToFile(path.string()))
        throw std::runtime_error("could not write a fake image");
    return readAndRemove(path);
}

std::string silentWav() {
    const std::vector<sf::Int16> samples(441, 0);
    sf::SoundBuffer buffer;
    if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100))
        throw std::runtime_error("could not build a fake sound");
    const auto path = tempPath(".wav");
    if (!buffer.saveToFile(path.string()))
        throw std::runtime_error("could not write a fake sound");
    return readAndRemove(path);
}

void keepGraphicsOpen() {
    static sf::Context context;
}

const MemoryResourceTable& fakeAssets() {
    keepGraphicsOpen();
    static const MemoryResourceTable table = [] {
        MemoryResourceTable built;
        built.put(Res::kAppIcon, solidPng(fakeColour(Res::kAppIcon)));
        const std::string sound = silentWav();
        for (ResourceId id = 116; id <= 166; ++id) {
            if (id == Res::kHitSound || id == Res::kPickupSound || id == Res::kCastSound)
                built.put(id, sound);
            else if (id != Res::kMusic)
                built.put(id, solidPng(fakeColour(id)));
        }
        return built;
    }();
    return table;
}

} // namespace Torv::Test
