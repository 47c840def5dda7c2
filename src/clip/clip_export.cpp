// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip/clip_export.h"

#include "actors/enemy.h"
#include "actors/explosion.h"
#include "clip/clip_error.h"
#include "replay/recording_follower.h"

#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cstdio>

namespace Torv {

namespace {

// The scene's own size, which every target's view shows whatever its pixels.
constexpr float kSceneWidth = 320.f;
constexpr float kSceneHeight = 200.f;

} // namespace

// The demons' and hit effects' id counters and the sound store are the whole
// program's: a viewer making a clip plays its own run with them between the clip's
// pictures. The clip's run keeps counters of its own, and its sounds are only
// written down, even while the viewer plays fast and keeps the store silenced.
class ClipExport::OwnTurn {
public:
    explicit OwnTurn(ClipExport& clip)
        : clip_(clip), demonIds_(Enemy::nextId), explosionIds_(Explosion::nextId),
          silenced_(clip.services_.sounds.silenced), heard_(clip.services_.sounds.heard) {
        Enemy::nextId = clip.nextDemonId_;
        Explosion::nextId = clip.nextExplosionId_;
        clip.services_.sounds.silenced = false;
        clip.services_.sounds.heard = &clip.heard_;
    }
    ~OwnTurn() {
        clip_.nextDemonId_ = Enemy::nextId;
        clip_.nextExplosionId_ = Explosion::nextId;
        Enemy::nextId = demonIds_;
        Explosion::nextId = explosionIds_;
        clip_.services_.sounds.silenced = silenced_;
        clip_.services_.sounds.heard = heard_;
    }
    OwnTurn(const OwnTurn&) = delete;
    OwnTurn& operator=(const OwnTurn&) = delete;

private:
    ClipExport& clip_;
    const std::int32_t demonIds_;
    const std::int32_t explosionIds_;
    const bool silenced_;
    std::vector<ResourceId>* const heard_;
};

std::string clipClock(sf::Time time) {
    const long long seconds = std::max<long long>(0, time.asMicroseconds() / 1000000);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

ClipExport::ClipExport(const Recording& recording, std::string name, const GameServices& services,
                       const ResourceTable& resources, const ClipRequest& request, const ClipSound& sound, bool scaled)
    // The clip's games draw from a random sequence of their own: a viewer that
    // exports keeps playing its own games from the run's.
    : services_{services.textures, services.sounds, services.texts, services.shader, random_}, name_(std::move(name)),
      recording_(recording), run_(recording, services_), file_(request.path) {
    const sf::Vector2u size = request.size;
    if (size.x < kSmallestWidth || size.y < kSmallestHeight || size.x > kLargestWidth || size.y > kLargestHeight ||
        size.x % 2 != 0 || size.y % 2 != 0) {
        throw ClipError("a clip's size is even, from 320x200 to 3840x2160");
    }
    plan(request);
    if (!screen_.create(size.x, size.y)) {
        throw ClipError("cannot draw off-screen at " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                        " on this display");
    }
    screen_.setView(sf::View(sf::FloatRect(0.f, 0.f, kSceneWidth, kSceneHeight)));
    scene_ = std::make_unique<SceneTarget>(screen_, scaled);
    const std::optional<ClipKind> kind = clipKindOf(request.path);
    if (!kind) {
        throw ClipError("a clip is a .mp4 or a .webm file");
    }
    encoder_ =
        std::make_unique<EncoderThread>(std::make_unique<ClipEncoder>(file_, *kind, size.x, size.y, !sound.muted));
    if (!sound.muted) {
        mixer_ = std::make_unique<ClipMixer>(services_.sounds, sound.soundVolume, sound.musicVolume);
        const Stretch& first = stretches_.front();
        mixer_->startMusic(resources, recording_.games[static_cast<std::size_t>(first.game - 1)]
                                          .frames[static_cast<std::size_t>(first.first - 1)]
                                          .elapsed);
    }
}

ClipExport::~ClipExport() = default;

void ClipExport::plan(const ClipRequest& request) {
    const int played = playedGames(recording_);
    if (request.game < 0 || request.game > played) {
        throw ClipError(name_ + " holds " + std::to_string(played) + (played == 1 ? " game" : " games") +
                        ", not a game " + std::to_string(request.game));
    }
    const int firstGame = request.game == 0 ? 1 : request.game;
    const int lastGame = request.game == 0 ? played : request.game;
    for (int game = firstGame; game <= lastGame; ++game) {
        const int frames = run_.lastFrameOf(game);
        if (frames == 0) {
            continue;
        }
        stretches_.push_back(Stretch{game, 1, frames, true});
        // A game with another after it ended; the last one's end is known once played.
        planned_ += frames + (game < played ? kCardPictures : 0);
    }
    if (stretches_.empty()) {
        throw ClipError(name_ + " holds no frame to make a clip of");
    }
    if (request.from || request.to) {
        Stretch& stretch = stretches_.front();
        const std::vector<RecordedFrame>& frames = recording_.games[static_cast<std::size_t>(stretch.game - 1)].frames;
        // The frame on screen at a game time: the latest whose time is not past it.
        const auto frameAt = [&frames](sf::Time time) {
            const auto after =
                std::upper_bound(frames.begin(), frames.end(), time,
                                 [](sf::Time t, const RecordedFrame& frame) { return t < frame.elapsed; });
            return std::max(1, static_cast<int>(after - frames.begin()));
        };
        const sf::Time end = frames.back().elapsed;
        if (request.from && *request.from > end) {
            throw ClipError("game " + std::to_string(stretch.game) + " of " + name_ + " lasts " + clipClock(end) +
                            ", less than --from " + clipClock(*request.from));
        }
        if (request.from) {
            stretch.first = frameAt(*request.from);
        }
        if (request.to && *request.to < end) {
            stretch.last = frameAt(*request.to);
            stretch.card = false;
        }
        if (stretch.last <= stretch.first) {
            throw ClipError("--to must come after --from");
        }
        planned_ = stretch.last - stretch.first + 1 + (stretch.game < played && stretch.card ? kCardPictures : 0);
    }
}

bool ClipExport::reachStretch() {
    const Stretch& stretch = stretches_[stretch_];
    int frames = 0;
    const auto stepUndrawn = [&] {
        run_.step(nullptr);
        return ++frames < kCatchUpFrames;
    };
    while (run_.number() != stretch.game) {
        // A game whose start the recording does not say begins where the ones before
        // it left the run: they are played to their ends first, undrawn.
        const int inHand = run_.number() < stretch.game ? run_.number() : 0;
        if (run_.startsAlone(stretch.game)) {
            run_.startGame(stretch.game);
        } else if (inHand == 0) {
            run_.startGame(1);
        } else if (run_.game().frames < run_.lastFrame() && !run_.game().over()) {
            if (!stepUndrawn()) {
                return false;
            }
        } else {
            run_.startGame(inHand + 1);
        }
    }
    const int first = run_.seekable(stretch.first);
    run_.rewindFor(first);
    while (run_.game().frames < first - 1) {
        if (!stepUndrawn()) {
            return false;
        }
    }
    if (run_.game().frames < first) {
        run_.step(&scene_->target());
    }
    inStretch_ = true;
    return true;
}

bool ClipExport::step() {
    if (finished_ || stretch_ >= stretches_.size()) {
        return false;
    }
    const OwnTurn turn(*this);
    try {
        const Stretch& stretch = stretches_[stretch_];
        if (card_) {
            card_->frame(scene_->target());
        } else if (!inStretch_) {
            if (!reachStretch()) {
                return true;
            }
        } else {
            run_.step(&scene_->target());
        }
        playHeardSounds();
        encodePicture();
        if (card_) {
            if (!card_->due()) {
                card_.reset();
                ++stretch_;
                inStretch_ = false;
            }
        } else if (run_.game().frames >= stretch.last || run_.game().over()) {
            if (stretch.card && run_.game().over()) {
                if (stretch.game == playedGames(recording_)) {
                    planned_ += kCardPictures;
                }
                card_.emplace(services_.textures, run_.game().control.lost);
            } else {
                ++stretch_;
                inStretch_ = false;
            }
        }
        if (stretch_ >= stretches_.size()) {
            encoder_->finish();
            encoder_.reset();
            bytes_ = file_.size();
            file_.publish();
            finished_ = true;
            planned_ = done_;
            return false;
        }
    } catch (const ReplayMismatch& mismatch) {
        fail(partingLine(name_, mismatch) + "; no clip was written");
    } catch (const ClipError& error) {
        fail(std::string(error.what()) + "; the part written was removed");
    }
    return true;
}

void ClipExport::playHeardSounds() {
    if (mixer_) {
        for (const ResourceId id : heard_) {
            mixer_->play(id);
        }
    }
    heard_.clear();
}

void ClipExport::encodePicture() {
    EncoderThread::Picture picture;
    picture.pixels = encoder_->spare();
    // Read back as drawn, at the scene's own size when it is drawn off-screen: the
    // encoder scales it as the window does, each pixel taking the one its centre falls
    // in, so no scaled copy is drawn, which a software rasteriser pays per pixel.
    if (scene_->readPicture(picture.pixels)) {
        const sf::Vector2u size = scene_->drawnSize();
        picture.width = size.x;
        picture.height = size.y;
        picture.layout = ClipEncoder::Layout::BgraFromBottom;
    } else {
        screen_.display();
        const sf::Image image = screen_.getTexture().copyToImage();
        picture.pixels.assign(image.getPixelsPtr(), image.getPixelsPtr() + image.getSize().x * image.getSize().y * 4);
        picture.width = image.getSize().x;
        picture.height = image.getSize().y;
    }
    std::vector<float> sound;
    if (mixer_) {
        sound = mixer_->nextPicture();
    }
    encoder_->add(std::move(picture), std::move(sound));
    ++done_;
    planned_ = std::max(planned_, done_);
}

void ClipExport::cancel() {
    encoder_.reset();
    file_.discard();
    finished_ = true;
}

void ClipExport::fail(const std::string& message) {
    cancel();
    throw ClipFailure(message);
}

sf::Time ClipExport::length() const {
    return sf::microseconds(static_cast<sf::Int64>(done_) * 1000000 / ClipEncoder::kFramesPerSecond);
}

} // namespace Torv
