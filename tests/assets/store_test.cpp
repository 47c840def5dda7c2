// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The four asset stores: caching, reloading, the exact failure messages, and the
// private temporary file behind the music.
#include "assets/music_store.h"
#include "assets/resource_ids.h"
#include "assets/sound_store.h"
#include "assets/text_store.h"
#include "assets/texture_store.h"
#include "support/encoded_media.h"
#include "support/x11_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

using namespace Torv;
namespace support = Torv::Test;
namespace fs = std::filesystem;

namespace {

// Records every box the stores would show.
struct BoxSpy {
    std::vector<std::string> shown;
    // The returned function keeps a pointer to this spy, so the spy must outlive every store that
    // is handed it. Each call adds one entry as caption, colon and text, which lets a test compare
    // both parts in one string.
    ErrorBox box() {
        return [this](const std::string& text, const std::string& caption) { shown.push_back(caption + ": " + text); };
    }
};

// Sets TMPDIR for the length of a test.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& dir) {
        const char* old = std::getenv("TMPDIR");
        // The old value is copied before setenv runs, because the pointer getenv gave may no
        // longer be valid once the variable changes.
        if (old)
            previous_ = old;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpDir() {
        if (previous_)
            setenv("TMPDIR", previous_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    // Empty means TMPDIR was not set at all. The destructor then removes the variable again
    // instead of leaving it set to an empty string, which is a different state.
    std::optional<std::string> previous_;
};

// Turns the outcome of a call into text, so one comparison covers both the throw and its wording.
// A normal return gives "(no exception)"; something thrown that is not a std::exception passes
// through to the test.
std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

TEST(TextureStore, OneTextureObjectPerIdReloadedWithSmoothingOn) {
    MemoryResourceTable table;
    table.put(Res::kHeroFront, support::pngBytes(24, 24, sf::Color::Red));
    TextureStore store(table);
    sf::Texture& first = store.getTexture(Res::kHeroFront);
    // Switched off by hand so that the isSmooth check below can pass only if the second request
    // switches smoothing on again.
    first.setSmooth(false);
    table.put(Res::kHeroFront, support::pngBytes(24, 24, sf::Color::Blue));
    sf::Texture& second = store.getTexture(Res::kHeroFront);
    // Equal addresses mean a reference taken earlier stays usable across a reload and sees the new
    // image.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.isSmooth());
    // The same object now shows the reloaded image.
    EXPECT_EQ(second.copyToImage().getPixel(3, 3), sf::Color::Blue);
}

TEST(TextStore, LoadTextReturnsExactlyTheResourceBytes) {
    MemoryResourceTable table;
    // The length is given because the bytes hold a NUL: built from the literal alone, the string
    // would end after "ab". The CR and LF show that line endings are not converted either.
    table.put(Res::kVertexShader, std::string("ab\0c\r\n", 6));
    TextStore store(table);
    EXPECT_EQ(store.loadText(Res::kVertexShader), std::string("ab\0c\r\n", 6));
}

TEST(TextStore, FontLoadsFromTheEmbeddedBytes) {
    TextStore store;
    sf::Font& font = store.getFont(Res::kFont);
    EXPECT_EQ(&font, &store.getFont(Res::kFont));
    EXPECT_FALSE(font.getInfo().family.empty());
}

TEST(SoundStore, OneSoundPerIdRestartsInsteadOfOverlapping) {
    MemoryResourceTable table;
    // One second of sound, long enough to be still playing when the status is checked below.
    table.put(Res::kHitSound, support::wavBytes(1, 44100, 44100));
    table.put(Res::kPickupSound, support::wavBytes(1, 44100, 44100));
    SoundStore store(table);
    store.playSound(Res::kHitSound);
    store.playSound(Res::kHitSound);
    store.playSound(Res::kPickupSound);
    // Three requests for two ids must leave two sounds and two buffers; the repeated hit adds
    // neither.
    ASSERT_EQ(store.sounds.size(), 2u);
    EXPECT_EQ(store.buffers.size(), 2u);
    // An sf::Sound only points at its buffer and does not own it, so the buffer has to be the one
    // kept in the store.
    EXPECT_EQ(store.sounds[Res::kHitSound].getBuffer(), &store.buffers[Res::kHitSound]);
    EXPECT_EQ(store.sounds[Res::kHitSound].getStatus(), sf::Sound::Playing);
    EXPECT_EQ(store.sounds[Res::kPickupSound].getStatus(), sf::Sound::Playing);

    // A request while the sound plays starts it again from its beginning. The tone
    // lasts five seconds; the mixer (the null driver in tests) plays it in real time.
    table.put(Res::kCastSound, support::wavBytes(1, 44100, 5 * 44100));
    store.playSound(Res::kCastSound);
    sf::Sound& cast = store.sounds[Res::kCastSound];
    // Waiting for 300 ms of progress puts the offset well above zero, so a restart shows as a
    // clear drop. Without it, a sound just begun and a sound just restarted would look the same.
    ASSERT_TRUE(
        support::waitUntil([&] { return cast.getPlayingOffset() >= sf::milliseconds(300); }, std::chrono::seconds(4)))
        << "the sound does not play on; at " << cast.getPlayingOffset().asMilliseconds() << " ms";
    const sf::Time before = cast.getPlayingOffset();
    store.playSound(Res::kCastSound);
    EXPECT_EQ(cast.getStatus(), sf::Sound::Playing);
    EXPECT_LT(cast.getPlayingOffset().asMilliseconds(), before.asMilliseconds())
        << "the second request did not restart the sound";
}

// Every way a lookup or a decode can fail, for every store that reaches resources
// through the guarded steps. Only an empty resource shows the box.
TEST(AssetStores, EachFailureRaisesItsMessageAndOnlyAnEmptyResourceShowsTheBox) {
    struct Case {
        const char* name;
        // Puts one id of the table into the failing state. The "missing" row does nothing here, so
        // the id is never added.
        std::function<void(MemoryResourceTable&, ResourceId)> prepare;
        const char* imageMessage;
        const char* soundMessage;
        const char* musicMessage;
        bool box;
    };
    const std::vector<Case> cases = {
        {"missing", [](MemoryResourceTable&, ResourceId) {}, "Failed to find resource.", "Failed to find resource.",
         "Failed to find resource.", false},
        {"empty", [](MemoryResourceTable& t, ResourceId id) { t.put(id, ""); }, "Size of resource is 0.",
         "Size of resource is 0.", "Size of resource is 0.", true},
        {"load fails",
         [](MemoryResourceTable& t, ResourceId id) {
             // The bytes are not empty, so the size check passes and the load step is the one that
             // fails.
             t.put(id, "xyz");
             t.failLoad(id);
         },
         "Failed to load resource.", "Failed to load resource.", "Failed to load resource.", false},
        {"lock fails",
         [](MemoryResourceTable& t, ResourceId id) {
             // Again not empty, so the lookup gets as far as the lock.
             t.put(id, "xyz");
             t.failLock(id);
         },
         "Failed to lock resource.", "Failed to lock resource.", "Failed to lock resource.", false},
        {"garbage", [](MemoryResourceTable& t, ResourceId id) { t.put(id, "this is not a media file at all"); },
         "Failed to load image from memory.", "Failed to load sound from memory.", "Could not open file", false},
    };
    support::TempDir tmp;
    // Declared after the directory, so TMPDIR is restored before the directory goes away.
    ScopedTmpDir scoped(tmp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table, spy and stores for each row keep one failure from affecting the next.
        MemoryResourceTable table;
        c.prepare(table, Res::kHeroFront);
        c.prepare(table, Res::kHitSound);
        c.prepare(table, Res::kMusic);
        BoxSpy spy;
        TextureStore textures(table, spy.box());
        SoundStore sounds(table, spy.box());
        EXPECT_EQ(messageOf([&] { textures.getTexture(Res::kHeroFront); }), c.imageMessage);
        EXPECT_EQ(messageOf([&] { sounds.playSound(Res::kHitSound); }), c.soundMessage);
        {
            // The store's own block ends it before the directory is listed below, so a file found
            // there survived both the failed open and the destructor.
            MusicStore music(table, spy.box());
            EXPECT_EQ(messageOf([&] { music.openMusic(); }), c.musicMessage);
        }
        // A failed request must leave no half-made entry in the caches.
        EXPECT_TRUE(textures.textures.empty() && textures.images.empty());
        EXPECT_TRUE(sounds.buffers.empty() && sounds.sounds.empty());
        // One box for each of the three stores, or none. Comparing whole lists also catches a box
        // too many.
        const std::vector<std::string> expectedBoxes(c.box ? 3 : 0, "ERROR: Size of resource is 0.");
        EXPECT_EQ(spy.shown, expectedBoxes);
        EXPECT_TRUE(tmp.entries().empty()) << "a failed music open left a file behind";
    }
}

TEST(AssetStores, AFailedDecodeIsTriedAgainOnTheNextRequest) {
    MemoryResourceTable table;
    table.put(Res::kHitSound, "garbage");
    table.put(Res::kHeroFront, "garbage");
    TextureStore textures(table, nullptr);
    SoundStore sounds(table, nullptr);
    EXPECT_THROW(sounds.playSound(Res::kHitSound), std::runtime_error);
    EXPECT_THROW(textures.getTexture(Res::kHeroFront), std::runtime_error);
    // Good bytes now replace the bad ones under the same ids; success shows that the earlier
    // failure was not remembered.
    table.put(Res::kHitSound, support::wavBytes());
    table.put(Res::kHeroFront, support::pngBytes(24, 24, sf::Color::Green));
    EXPECT_NO_THROW(sounds.playSound(Res::kHitSound));
    EXPECT_EQ(textures.getTexture(Res::kHeroFront).getSize(), sf::Vector2u(24, 24));
}

TEST(MusicStore, TrackIsAPrivateTemporaryCopyDeletedWithTheStore) {
    support::TempDir tmp;
    ScopedTmpDir scoped(tmp.path());
    MemoryResourceTable table;
    const std::string track = support::oggBytes();
    table.put(Res::kMusic, track);
    std::string path;
    {
        MusicStore store(table, nullptr);
        sf::Music& music = store.openMusic();
        EXPECT_TRUE(music.getLoop());
        EXPECT_EQ(music.getStatus(), sf::Music::Stopped);
        EXPECT_EQ(music.getChannelCount(), 2u);
        const auto entries = tmp.entries();
        ASSERT_EQ(entries.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix of the name.
        EXPECT_EQ(entries[0].rfind("KOR", 0), 0u) << entries[0];
        path = tmp.path() + "/" + entries[0];
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The mask drops the file type bits; what is left must be read and write for the owner
        // alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(fs::file_size(path), track.size());
        // Left playing on purpose: the store is destroyed while the track is in use, and the file
        // must still go.
        music.play();
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(tmp.entries().empty());
}

TEST(MusicStore, ACopyThatCannotBeWrittenCostsTheMusicNotTheGame) {
    MemoryResourceTable table;
    table.put(Res::kMusic, support::oggBytes());
    support::TempDir tmp;
    // A directory that does not exist fails for root too, which a directory without write
    // permission would not.
    const std::string missing = tmp.path() + "/does-not-exist";
    ScopedTmpDir scoped(missing);
    std::ostringstream err;
    std::streambuf* const standardError = std::cerr.rdbuf(err.rdbuf());
    {
        MusicStore store(table, nullptr);
        // Stays null if openMusic throws, which the assertion below checks before the pointer is
        // used.
        sf::Music* music = nullptr;
        EXPECT_EQ(messageOf([&] { music = &store.openMusic(); }), "(no exception)");
        EXPECT_TRUE(store.silent);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->getDuration(), sf::Time::Zero) << "nothing was opened";
    }
    std::cerr.rdbuf(standardError);
    EXPECT_EQ(err.str(), "ostravel: cannot write the music to a temporary file in " + missing +
                             ": No such file or directory; the game plays without music\n");
    // The missing directory was not created to make room for the copy.
    EXPECT_TRUE(tmp.entries().empty());
}

TEST(MusicStore, NoTemporaryDirectoryToNameFailsCleanly) {
    MemoryResourceTable table;
    table.put(Res::kMusic, support::oggBytes());
    // A path of 2101 characters makes openMusic throw, whereas the merely missing directory of the
    // test above leaves the store silent.
    ScopedTmpDir scoped("/" + std::string(2100, 'x'));
    MusicStore store(table, nullptr);
    EXPECT_EQ(messageOf([&] { store.openMusic(); }), "Resource creation failed!");
}
