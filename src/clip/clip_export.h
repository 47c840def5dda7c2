// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stretch of a recorded run as a video file: the frames of the games asked for,
// played through the viewer's model (WatchedRun) and drawn off-screen as the viewer
// draws them, the HUD and the end cards included but not the viewer's own line, at 60
// pictures a second of game time, with the sound a player heard at x1 (ClipMixer).
// One picture a step, so a caller can show progress, answer its window or stop it in
// between; stopped, failed or dropped before the end, it leaves no file behind. The
// entry runs one for --export.
#include "clip/clip_encoder.h"
#include "clip/clip_file.h"
#include "clip/clip_mixer.h"
#include "clip/encoder_thread.h"
#include "render/scene_target.h"
#include "viewer/watched_run.h"
#include "window/end_card.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torv {

struct ClipRequest {
    std::string path;
    // The game (from 1), or 0 for every game of the run with their end cards.
    int game = 0;
    // Game time within that game; none: from its start, to its end (and its card).
    std::optional<sf::Time> from;
    std::optional<sf::Time> to;
    sf::Vector2u size{1280, 800};
};

// The player's volumes, 0 to 100; muted makes a clip without sound.
struct ClipSound {
    bool muted = false;
    int soundVolume = 100;
    int musicVolume = 100;
};

class ClipExport {
public:
    static constexpr unsigned kSmallestWidth = 320, kSmallestHeight = 200;
    static constexpr unsigned kLargestWidth = 3840, kLargestHeight = 2160;

    // Checks the request against the recording and creates the clip's temporary file.
    // Throws ClipError when the game or the times are not in the recording, the size
    // is not one a clip can have, or the name is taken. `name` is the recording's, quoted.
    // `scaled`: the scene is drawn as on this display's window (scalesScene()).
    ClipExport(const Recording& recording, std::string name, const GameServices& services,
               const ResourceTable& resources, const ClipRequest& request, const ClipSound& sound, bool scaled);
    ~ClipExport();
    ClipExport(const ClipExport&) = delete;
    ClipExport& operator=(const ClipExport&) = delete;

    // Draws and encodes the next picture; before a stretch's first picture, runs at
    // most kCatchUpFrames frames towards it undrawn instead, so that no step keeps a
    // viewer making a clip from answering. Once the last picture is in, finishes the
    // video and gives it its name, and answers false. Throws ClipError (the part
    // written removed) when the recording parts from the game or the file cannot be
    // written.
    bool step();
    // Removes what was written; the export stops here.
    void cancel();

    // Pictures made, and those the clip will have (an estimate, until the last game's
    // end is known).
    int picturesDone() const { return done_; }
    int picturesPlanned() const { return planned_; }
    const std::string& path() const { return file_.path(); }
    // The clip's length in game time so far, and its size in bytes once written.
    sf::Time length() const;
    std::int64_t bytes() const { return bytes_; }
    // The game and frame of the recording on the last picture.
    int game() const { return run_.number(); }
    int frame() const { return run_.number() > 0 ? run_.game().frames : 0; }
    // The loudest sample of the sound mixed, from 0 to 1.
    float loudest() const { return mixer_ ? mixer_->loudest : 0.f; }

    // The end card's pictures, for the estimate.
    static constexpr int kCardPictures = 315;
    // The most frames a step runs undrawn: a few milliseconds late in a long game.
    static constexpr int kCatchUpFrames = 8;

private:
    // One game's stretch: its frames `first` to `last`, and its card when it ends there.
    struct Stretch {
        int game;
        int first;
        int last;
        bool card;
    };

    class OwnTurn;

    void plan(const ClipRequest& request);
    // Brings the clip's run towards the stretch's first frame, kCatchUpFrames frames
    // at a time; true once that frame is drawn.
    bool reachStretch();
    void encodePicture();
    void playHeardSounds();
    [[noreturn]] void fail(const std::string& message);

    Random random_;
    GameServices services_;
    std::string name_;
    const Recording& recording_;
    WatchedRun run_;
    std::vector<Stretch> stretches_;
    std::size_t stretch_ = 0;
    bool inStretch_ = false;
    std::optional<EndCard> card_;
    ClipFile file_;
    sf::RenderTexture screen_;
    std::unique_ptr<SceneTarget> scene_;
    std::unique_ptr<EncoderThread> encoder_;
    std::unique_ptr<ClipMixer> mixer_;
    std::vector<ResourceId> heard_;
    // The clip's run's id counters, while others use the program's (OwnTurn).
    std::int32_t nextDemonId_ = 1;
    std::int32_t nextExplosionId_ = 1;
    int done_ = 0;
    int planned_ = 0;
    std::int64_t bytes_ = 0;
    bool finished_ = false;
};

// A game time as M:SS, for messages.
std::string clipClock(sf::Time time);

} // namespace Torv
