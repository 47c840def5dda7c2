// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Walks the resource script and checks every asset the game asks for: it is embedded,
// it is the file the script names, it has the format and pixel size the drawing code
// relies on, and SFML decodes it the way the stores will.
#include "assets/resource_ids.h"
#include "assets/resource_table.h"
#include "assets/texture_store.h"
#include "support/test_paths.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Torv::Test::sourceDir;

enum class Format { Png, Wav, Ogg, Ttf, Glsl };

struct Entry {
    Torv::ResourceId id;
    Format format;
    unsigned width = 0;  // images only
    unsigned height = 0; // images only
};

// Every asset the game asks for, with what the code that draws or plays it expects.
std::vector<Entry> catalogue() {
    std::vector<Entry> entries = {
        {112, Format::Glsl},          {113, Format::Glsl},          {114, Format::Ttf},
        {116, Format::Png, 320, 200}, {124, Format::Png, 320, 200}, {125, Format::Png, 320, 200},
        {120, Format::Wav},           {165, Format::Wav},           {166, Format::Wav},
        {126, Format::Ogg},           {121, Format::Png, 80, 14},   {122, Format::Png, 80, 14},
        {143, Format::Png, 16, 16},   {144, Format::Png, 16, 16},   {145, Format::Png, 16, 16},
        {150, Format::Png, 16, 16},   {107, Format::Png, 256, 256},
    };
    // Hero poses, markers, hit effect, tiles, items and demons: all 24x24.
    for (Torv::ResourceId id :
         {117, 119, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
          147, 148, 149, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164})
        entries.push_back({id, Format::Png, 24, 24});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return entries;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// id -> path relative to assets/, as the resource script lists them.
std::map<Torv::ResourceId, std::string> manifest() {
    std::map<Torv::ResourceId, std::string> listed;
    std::istringstream lines(readFile(sourceDir() + "/assets/ostravel.rc"));
    const std::regex entry(R"re(^\s*(\d+)\s+RCDATA\s+"([^"]+)"\s*$)re");
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, entry))
            listed[std::stoi(m[1])] = m[2];
    }
    return listed;
}

std::string embedded(Torv::ResourceId id) {
    const Torv::ResourceLookup found = Torv::embeddedResources().lookup(id);
    if (found.status != Torv::ResourceLookup::Status::Found || found.data == nullptr)
        return {};
    return std::string(reinterpret_cast<const char*>(found.data), found.size);
}

std::uint32_t be32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}
std::uint16_t be16(const std::string& s, std::size_t at) {
    return std::uint16_t(std::uint8_t(s[at]) << 8 | std::uint8_t(s[at + 1]));
}
std::uint32_t le32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
    return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}

std::string describe(const Entry& e) {
    return "resource " + std::to_string(e.id);
}

// --- Format checks, each adding failures through gtest -------------------------------

void checkPng(const Entry& e, const std::string& bytes) {
    SCOPED_TRACE(describe(e));
    ASSERT_GE(bytes.size(), 33u);
    ASSERT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(bytes, 16), e.width);
    EXPECT_EQ(be32(bytes, 20), e.height);
    EXPECT_EQ(std::uint8_t(bytes[24]), 8) << "bit depth";
    EXPECT_EQ(std::uint8_t(bytes[25]), 6) << "colour type (RGBA)";
    EXPECT_EQ(std::uint8_t(bytes[28]), 0) << "interlace";

    sf::Image image;
    ASSERT_TRUE(image.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getSize(), sf::Vector2u(e.width, e.height));
}

void checkWav(const Entry& e, const std::string& bytes, double minSeconds, double maxSeconds) {
    SCOPED_TRACE(describe(e));
    // Exactly: RIFF header, a 16-byte fmt chunk, then the data chunk reaching the end.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    EXPECT_EQ(bytes.substr(12, 4), "fmt ");
    EXPECT_EQ(le32(bytes, 16), 16u);
    EXPECT_EQ(le16(bytes, 20), 1) << "PCM";
    EXPECT_EQ(le16(bytes, 22), 1) << "channels";
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(le32(bytes, 28), 88200u) << "byte rate";
    EXPECT_EQ(le16(bytes, 32), 2) << "block align";
    EXPECT_EQ(le16(bytes, 34), 16) << "bits per sample";
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const std::uint32_t dataSize = le32(bytes, 40);
    EXPECT_EQ(44u + dataSize + (dataSize & 1u), bytes.size()) << "nothing may follow the data chunk";

    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(buffer.getChannelCount(), 1u);
    EXPECT_EQ(buffer.getSampleRate(), 44100u);
    EXPECT_EQ(buffer.getSampleCount(), dataSize / 2);
    const double seconds = buffer.getDuration().asSeconds();
    EXPECT_GE(seconds, minSeconds);
    EXPECT_LE(seconds, maxSeconds);
    // Audible but with headroom: no sample at full scale.
    const sf::Int16* samples = buffer.getSamples();
    int peak = 0;
    for (std::size_t i = 0; i < buffer.getSampleCount(); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32000);
}

void checkOgg(const Entry& e, const std::string& bytes) {
    SCOPED_TRACE(describe(e));
    ASSERT_GE(bytes.size(), 58u);
    ASSERT_EQ(bytes.substr(0, 4), "OggS");
    // The first page holds one segment: the Vorbis identification header.
    const std::size_t packet = 27 + std::uint8_t(bytes[26]);
    ASSERT_EQ(bytes.substr(packet, 7), std::string("\x01vorbis", 7));
    EXPECT_EQ(le32(bytes, packet + 7), 0u) << "Vorbis version";
    EXPECT_EQ(std::uint8_t(bytes[packet + 11]), 2) << "channels";
    EXPECT_EQ(le32(bytes, packet + 12), 44100u) << "sample rate";

    sf::Music music;
    ASSERT_TRUE(music.openFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(music.getChannelCount(), 2u);
    EXPECT_EQ(music.getSampleRate(), 44100u);
    EXPECT_GE(music.getDuration().asSeconds(), 60.f);
}

void checkTtf(const Entry& e, const std::string& bytes) {
    SCOPED_TRACE(describe(e));
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(be32(bytes, 0), 0x00010000u) << "TrueType outlines";
    const unsigned tables = be16(bytes, 4);
    ASSERT_GE(bytes.size(), 12u + 16u * tables);
    std::map<std::string, std::uint32_t> offsets;
    for (unsigned i = 0; i < tables; ++i)
        offsets[bytes.substr(12 + 16 * i, 4)] = be32(bytes, 12 + 16 * i + 8);
    EXPECT_EQ(offsets.count("glyf"), 1u);
    ASSERT_EQ(offsets.count("OS/2"), 1u);
    const std::uint32_t os2 = offsets["OS/2"];
    ASSERT_GE(bytes.size(), os2 + 6u);
    EXPECT_GE(be16(bytes, os2 + 4), 700) << "a heavy face (usWeightClass)";

    sf::Font font;
    ASSERT_TRUE(font.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_FALSE(font.getInfo().family.empty());
}

void checkGlsl(const Entry& e, const std::string& bytes) {
    SCOPED_TRACE(describe(e));
    ASSERT_FALSE(bytes.empty());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = bytes[i];
        ASSERT_NE(c, 0) << "NUL at byte " << i;
        ASSERT_LT(c, 0x80) << "non-ASCII byte at " << i;
        if (c == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

// Alpha of one pixel of a decoded image.
sf::Uint8 alphaAt(const sf::Image& image, unsigned x, unsigned y) {
    return image.getPixel(x, y).a;
}

sf::Image decoded(Torv::ResourceId id) {
    const std::string bytes = embedded(id);
    sf::Image image;
    image.loadFromMemory(bytes.data(), bytes.size());
    return image;
}

// Hue of a colour in degrees (0 red, 120 green, 240 blue) on the usual hexagonal
// model, and its chroma (largest minus smallest channel, 0..1): the saturation scaled
// by brightness. Weighting by chroma rather than by the cylinder's saturation keeps
// the near-black outline, whose tint nobody can see, from pulling a figure's hue.
struct Hue {
    double degrees = 0.0;
    double chroma = 0.0;
};

Hue hueOf(sf::Color c) {
    const int r = c.r, g = c.g, b = c.b;
    const int hi = std::max({r, g, b});
    const int lo = std::min({r, g, b});
    const double span = hi - lo;
    if (span == 0)
        return {};
    double sector;
    if (hi == r)
        sector = std::fmod((g - b) / span + 6.0, 6.0);
    else if (hi == g)
        sector = (b - r) / span + 2.0;
    else
        sector = (r - g) / span + 4.0;
    return {sector * 60.0, span / 255.0};
}

// The dominant hue of a set of images: the circular mean of the hues of their opaque
// pixels, each weighted by its chroma. `agreement` is the length of the mean vector
// over the total weight: 1 when every coloured pixel has the same hue, near 0 when
// the hues cancel out and the figure has no dominant hue.
struct DominantHue {
    double degrees = 0.0;
    double agreement = 0.0;
};

const double kPi = std::acos(-1.0);

DominantHue dominantHue(const std::vector<sf::Image>& images) {
    double x = 0.0, y = 0.0, weight = 0.0;
    for (const sf::Image& image : images)
        for (unsigned py = 0; py < image.getSize().y; ++py)
            for (unsigned px = 0; px < image.getSize().x; ++px) {
                const sf::Color c = image.getPixel(px, py);
                if (c.a != 255)
                    continue;
                const Hue h = hueOf(c);
                x += h.chroma * std::cos(h.degrees * kPi / 180.0);
                y += h.chroma * std::sin(h.degrees * kPi / 180.0);
                weight += h.chroma;
            }
    if (weight == 0.0)
        return {};
    return {std::fmod(std::atan2(y, x) * 180.0 / kPi + 360.0, 360.0), std::hypot(x, y) / weight};
}

// The angle between two hues, 0..180 degrees.
double hueDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

TEST(Catalogue, ManifestListsExactlyTheCatalogue) {
    ASSERT_FALSE(sourceDir().empty()) << "OSTRAVEL_SOURCE_DIR is not set";
    const auto listed = manifest();
    std::set<Torv::ResourceId> expected;
    for (const Entry& e : catalogue())
        expected.insert(e.id);
    std::set<Torv::ResourceId> got;
    for (const auto& item : listed)
        got.insert(item.first);
    EXPECT_EQ(got, expected);
    for (Torv::ResourceId unused : {115, 118, 123, 146})
        EXPECT_EQ(listed.count(unused), 0u) << unused;
}

TEST(Catalogue, EveryListedFileIsEmbeddedByteForByte) {
    ASSERT_FALSE(sourceDir().empty()) << "OSTRAVEL_SOURCE_DIR is not set";
    for (const auto& item : manifest()) {
        SCOPED_TRACE("resource " + std::to_string(item.first) + " (" + item.second + ")");
        const std::string onDisk = readFile(sourceDir() + "/assets/" + item.second);
        ASSERT_FALSE(onDisk.empty());
        EXPECT_EQ(embedded(item.first), onDisk);
    }
}

TEST(Catalogue, EveryAssetHasItsFormatAndDecodes) {
    // Sound lengths: a short hit, a brighter pick-up, a longer cast.
    const std::map<Torv::ResourceId, std::pair<double, double>> soundSeconds = {{Torv::Res::kHitSound, {0.1, 0.35}},
                                                                                {Torv::Res::kPickupSound, {0.3, 0.7}},
                                                                                {Torv::Res::kCastSound, {0.4, 0.8}}};
    for (const Entry& e : catalogue()) {
        const std::string bytes = embedded(e.id);
        ASSERT_FALSE(bytes.empty()) << "resource " << e.id << " is not embedded";
        switch (e.format) {
        case Format::Png:
            checkPng(e, bytes);
            break;
        case Format::Wav:
            checkWav(e, bytes, soundSeconds.at(e.id).first, soundSeconds.at(e.id).second);
            break;
        case Format::Ogg:
            checkOgg(e, bytes);
            break;
        case Format::Ttf:
            checkTtf(e, bytes);
            break;
        case Format::Glsl:
            checkGlsl(e, bytes);
            break;
        }
    }
}

TEST(Catalogue, SpritesHaveTransparentBackgrounds) {
    // The top-left corner of every sprite lies outside its figure (for blocks it is
    // one of the two cut-away corners), so it must be see-through.
    for (const Entry& e : catalogue()) {
        if (e.format != Format::Png || e.width > 24)
            continue;
        const sf::Image image = decoded(e.id);
        EXPECT_EQ(alphaAt(image, 0, 0), 0) << "resource " << e.id;
    }
}

TEST(Catalogue, BlocksCutAwayOppositeCornersAndFillTheirFaces) {
    // Stacked and neighbouring blocks only tile if each block covers exactly its top,
    // front and side faces: opaque there, transparent in the two cut corners.
    for (Torv::ResourceId id : {127, 128, 129, 130, 134, 135, 136, 137, 139, 140, 141, 142, 147, 164}) {
        SCOPED_TRACE("resource " + std::to_string(id));
        const sf::Image image = decoded(id);
        ASSERT_EQ(image.getSize(), sf::Vector2u(24, 24));
        for (unsigned y = 0; y < 24; ++y) {
            for (unsigned x = 0; x < 24; ++x) {
                const bool top = y < 8 && x + y >= 8 && x + y <= 23;
                const bool front = y >= 8 && x <= 15;
                const bool side = x >= 16 && x + y >= 24 && x + y <= 39;
                if (top || front || side)
                    continue; // faces may be translucent (water) but are checked below
                EXPECT_EQ(alphaAt(image, x, y), 0) << "outside the block at " << x << "," << y;
            }
        }
        // The solid blocks are opaque across their front face.
        if (id < 134 || id == 147 || id == 164) {
            for (unsigned y = 8; y < 24; ++y)
                for (unsigned x = 0; x < 16; ++x)
                    EXPECT_EQ(alphaAt(image, x, y), 255) << "hole in the front face at " << x << "," << y;
        }
    }
}

TEST(Catalogue, MarkersStayInTheTopElevenRows) {
    for (Torv::ResourceId id : {Torv::Res::kValidMarker, Torv::Res::kInvalidMarker}) {
        const sf::Image image = decoded(id);
        ASSERT_EQ(image.getSize(), sf::Vector2u(24, 24));
        unsigned drawn = 0;
        for (unsigned y = 0; y < 24; ++y)
            for (unsigned x = 0; x < 24; ++x) {
                if (y >= 11)
                    EXPECT_EQ(alphaAt(image, x, y), 0) << "resource " << id << " at " << x << "," << y;
                else if (alphaAt(image, x, y) > 0)
                    ++drawn;
            }
        EXPECT_GT(drawn, 30u) << "resource " << id << " draws no outline";
    }
}

TEST(Catalogue, HealthBarFillKeepsATransparentMarginAndTheFrameIsOpenInside) {
    // The HUD cuts the fill to a rectangle up to 50 rows high and wider than the image:
    // the repeated outer row and column must show nothing.
    const sf::Image fill = decoded(Torv::Res::kHealthFill);
    ASSERT_EQ(fill.getSize(), sf::Vector2u(80, 14));
    for (unsigned x = 0; x < 80; ++x) {
        EXPECT_EQ(alphaAt(fill, x, 0), 0) << x;
        EXPECT_EQ(alphaAt(fill, x, 13), 0) << x;
    }
    for (unsigned y = 0; y < 14; ++y) {
        EXPECT_EQ(alphaAt(fill, 0, y), 0) << y;
        EXPECT_EQ(alphaAt(fill, 79, y), 0) << y;
    }
    EXPECT_EQ(alphaAt(fill, 40, 7), 255) << "the fill is visible in the middle";

    const sf::Image frame = decoded(Torv::Res::kHealthFrame);
    ASSERT_EQ(frame.getSize(), sf::Vector2u(80, 14));
    EXPECT_EQ(alphaAt(frame, 40, 7), 0) << "the fill shows through the frame";
    EXPECT_EQ(alphaAt(frame, 40, 0), 255) << "the frame has an outline";
}

TEST(Catalogue, MusicLoopJoinsWithoutAJump) {
    // The track loops for the whole run: the step from its last sample back to its first
    // must be no bigger than the steps the music itself makes around the seam.
    const std::string bytes = embedded(Torv::Res::kMusic);
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromMemory(bytes.data(), bytes.size()));
    const unsigned channels = file.getChannelCount();
    ASSERT_EQ(channels, 2u);
    const sf::Uint64 frames = file.getSampleCount() / channels;
    const sf::Uint64 window = 2048;
    ASSERT_GT(frames, 2 * window);

    std::vector<sf::Int16> head(window * channels), tail(window * channels);
    ASSERT_EQ(file.read(head.data(), head.size()), head.size());
    file.seek((frames - window) * channels); // seek counts interleaved samples
    ASSERT_EQ(file.read(tail.data(), tail.size()), tail.size());

    for (unsigned c = 0; c < channels; ++c) {
        int largestStep = 0;
        for (std::size_t i = 1; i < window; ++i) {
            largestStep = std::max(largestStep, std::abs(head[i * channels + c] - head[(i - 1) * channels + c]));
            largestStep = std::max(largestStep, std::abs(tail[i * channels + c] - tail[(i - 1) * channels + c]));
        }
        const int seam = std::abs(head[c] - tail[(window - 1) * channels + c]);
        EXPECT_LE(seam, largestStep) << "channel " << c;
    }
}

TEST(Catalogue, TexturesAndFontGlyphsLoadOnTheGraphicsCard) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display for the OpenGL context";
    Torv::TextureStore textures;
    for (const Entry& e : catalogue()) {
        if (e.format != Format::Png || e.id == Torv::Res::kAppIcon)
            continue;
        const sf::Texture& texture = textures.getTexture(e.id);
        EXPECT_EQ(texture.getSize(), sf::Vector2u(e.width, e.height)) << "resource " << e.id;
    }
    const std::string bytes = embedded(Torv::Res::kFont);
    sf::Font font;
    ASSERT_TRUE(font.loadFromMemory(bytes.data(), bytes.size()));
    // The HUD draws its counters at size 8: the digits must have outlines there.
    for (char digit = '0'; digit <= '9'; ++digit) {
        const sf::Glyph& glyph = font.getGlyph(sf::Uint32(digit), 8, false);
        EXPECT_GT(glyph.bounds.width, 0.f) << digit;
        EXPECT_GT(glyph.bounds.height, 0.f) << digit;
    }
}

TEST(Catalogue, DesktopIconsComeInEveryThemeSize) {
    // The desktop install copies these into the hicolor icon theme; each must be the
    // size its folder names, in RGBA.
    ASSERT_FALSE(sourceDir().empty()) << "OSTRAVEL_SOURCE_DIR is not set";
    for (unsigned size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const Entry icon{Torv::Res::kAppIcon, Format::Png, size, size};
        const std::string bytes =
            readFile(sourceDir() + "/assets/icons/hicolor/" + folder + "/apps/io.github.ostravel.Ostravel.png");
        ASSERT_FALSE(bytes.empty()) << folder;
        SCOPED_TRACE(folder);
        checkPng(icon, bytes);
    }
}

TEST(Catalogue, HueMeasureFollowsTheColourWheel) {
    struct Case {
        sf::Color colour;
        double degrees;
        double chroma;
    };
    const std::vector<Case> cases = {
        {sf::Color(255, 0, 0), 0.0, 1.0},    {sf::Color(255, 128, 0), 30.1, 1.0},
        {sf::Color(0, 255, 0), 120.0, 1.0},  {sf::Color(0, 128, 128), 180.0, 128.0 / 255},
        {sf::Color(0, 0, 255), 240.0, 1.0},  {sf::Color(110, 62, 146), 274.3, 84.0 / 255},
        {sf::Color(255, 0, 64), 344.9, 1.0}, {sf::Color(90, 90, 90), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const Hue h = hueOf(c.colour);
        EXPECT_NEAR(h.degrees, c.degrees, 0.1) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
        EXPECT_NEAR(h.chroma, c.chroma, 1e-9) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
    }
    // The mean goes round the wheel: red on both sides of 0 averages to red, not cyan.
    sf::Image pair;
    pair.create(2, 1);
    pair.setPixel(0, 0, sf::Color(255, 0, 43)); // 350
    pair.setPixel(1, 0, sf::Color(255, 43, 0)); // 10
    const DominantHue mean = dominantHue({pair});
    EXPECT_LT(hueDistance(mean.degrees, 0.0), 0.5) << mean.degrees;
    EXPECT_GT(mean.agreement, 0.95);
    EXPECT_NEAR(hueDistance(350.0, 10.0), 20.0, 1e-9);
}

TEST(Catalogue, HeroWearsAHueNoDemonKindShares) {
    // Demons crowd round the hero: whatever the kind, the player must tell him apart
    // at a glance, so his colours keep well away from each kind's on the colour wheel.
    const auto sprites = [](std::vector<Torv::ResourceId> ids) {
        std::vector<sf::Image> images;
        for (Torv::ResourceId id : ids) {
            images.push_back(decoded(id));
            EXPECT_EQ(images.back().getSize(), sf::Vector2u(24, 24)) << "resource " << id;
        }
        return images;
    };
    const DominantHue heroHue = dominantHue(
        sprites({Torv::Res::kHeroFront, Torv::Res::kHeroBack, Torv::Res::kHeroLeft, Torv::Res::kHeroRight}));
    EXPECT_GT(heroHue.agreement, 0.3) << "the hero has no colour of his own";
    for (int kind = 0; kind < 3; ++kind) {
        const Torv::ResourceId first = Torv::Res::kDemon0 + 4 * kind;
        const DominantHue demonHue = dominantHue(sprites({first, first + 1, first + 2, first + 3}));
        EXPECT_GE(hueDistance(heroHue.degrees, demonHue.degrees), 60.0)
            << "demon kind " << kind << " at " << demonHue.degrees << " degrees, the hero at " << heroHue.degrees;
    }
}
