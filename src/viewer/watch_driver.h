// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching a recorded run in the game's own window: the games play from the
// recording through the game's frame routine with their end cards between them, and
// the viewer's keys (never the game's, see WatchKeys) pause, step, change the speed,
// go back and forward 5 s of game time, to the start of this game, the previous or the
// next, show the keys held in the frame, or the viewer's own keys. The frames keep
// their recorded pace (WatchPace). A jump runs in slices between the pictures
// (WatchJump), so the window answers throughout: Escape and closing quit at once, and
// any other key stops the jump where it has come. `[` and `]` mark a clip within a
// game, and E has `clips` make it, a slice between the pictures; quitting stops it.
// Paused or ended, it draws only when something changed. The entry runs it for --watch.
#include "platform/exposure_watch.h"
#include "render/scene_target.h"
#include "viewer/clip_marks.h"
#include "viewer/watch_arrows.h"
#include "viewer/watch_clips.h"
#include "viewer/watch_jump.h"
#include "viewer/watch_keys.h"
#include "viewer/watch_overlay.h"
#include "viewer/watch_pace.h"
#include "viewer/watch_speed.h"
#include "viewer/watched_run.h"
#include "window/end_card.h"
#include "window/frame_pacer.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <optional>
#include <ostream>
#include <string>

namespace Torv {

class WatchDriver {
public:
    // `name` is the recording's name for messages; with `states`, the state line of
    // the game is printed there where each game ends, where the recording ends, at the
    // end, and after every key of the viewer (with the viewer's own line before it).
    // Everything is drawn through `scene`, the window's. The pictures come at most 60
    // a second, and the frames on them at the recorded pace, both on `clock`. Without
    // `clips`, E does nothing.
    WatchDriver(sf::RenderWindow& window, SceneTarget& scene, const GameServices& services, const Recording& recording,
                std::string name, std::ostream* states, PacingClock& clock, WatchClips* clips = nullptr);

    // Watches until Escape or the window is closed: 0, or 1 when the game parted from
    // the recording (said on standard error as it happened).
    int run();

    // Escape closes the window (--watch), or, when false, only ends run() and leaves the
    // window open for the card the viewer was opened from.
    bool escapeCloses = true;

    // Paused or ended, how long the window waits for an event between two looks.
    static constexpr sf::Int64 kIdleWaitMicroseconds = 10000;
    // How long a clip is worked on between two pictures: while the run plays, and
    // while nothing moves.
    static constexpr sf::Int64 kClipSliceMicroseconds = 8000;
    static constexpr sf::Int64 kStillClipSliceMicroseconds = 30000;

private:
    enum class Phase { Game, Card, Ended, Parted };

    void handle(const sf::Event& event);
    void handleKey(const WatchKey& key);
    void leave();
    // Runs the frames due for the next picture: the recorded frames the pace has
    // reached, or the end card's frames of `beats` of the pacer's beats.
    void advance(int beats = 1);
    void present();
    // Nothing moves on its own: paused, at the end, or where the game parted.
    bool still() const;
    // Whether the window was uncovered since the last look (and watches it from now on).
    bool uncovered();
    // Where the viewer stands in the game in hand (WatchPace::position).
    sf::Time position();
    // The frame on screen is shown from now on for its own recorded time.
    void paceFromShown();

    void startGame(int number);
    void step(bool drawn);
    void beginJump(WatchJump::Kind kind, int frame = 0, std::optional<WatchArrows::Way> arrow = std::nullopt);
    // Left or Right: a jump 5 s back or forward (WatchArrows).
    void arrowJump(WatchArrows::Way way);
    // Runs the next slice of the jump, and lands once it is there.
    void continueJump();
    void land(WatchJump::Kind kind, int target);
    // Stops the jump where it has come, and shows that frame.
    void stopJump();
    void nextGame();
    // Moves on from the frame just run: to the end card, or to the end of the recording.
    void afterFrame();
    // Prints the state where the game in hand ended, once, if it has.
    void printEnd();
    void parted(const ReplayMismatch& mismatch);
    // Keeps the picture drawn, before the viewer's line is drawn over it.
    void keepPicture();
    void drawPicture();
    WatchStatus status() const;
    void printState(bool withStatus);
    // A clip's mark at the frame on screen, and E.
    void mark(WatchCommand command);
    void exportClip();
    // Works on the clip under way, if one is; whether the line about it changed.
    bool workOnClip(sf::Int64 microseconds);

    sf::RenderWindow& window_;
    SceneTarget& scene_;
    GameServices services_;
    const Recording& recording_;
    const std::string name_;
    std::ostream* states_;
    PacingClock& clock_;
    FramePacer pacer_;
    WatchedRun run_;
    WatchOverlay overlay_;
    WatchSpeed speed_;
    WatchPace pace_;
    WatchKeys keys_;
    Phase phase_ = Phase::Game;
    std::optional<EndCard> card_;
    std::optional<WatchJump> jump_;
    std::optional<ExposureWatch> exposure_;
    sf::Time jumpTo_;                           // the game time a jump to a frame goes to
    std::optional<WatchArrows::Way> jumpArrow_; // the arrow that began the jump, if one did
    WatchArrows arrows_;
    bool paused_ = false;
    bool stepWanted_ = false;
    bool helpShown_ = false;
    bool actionsShown_ = false;
    bool drawnThisPicture_ = false;
    // Whether the window must be drawn again though nothing moves on its own.
    bool stale_ = true;
    bool left_ = false;  // Escape was pressed and the window stays open
    int endPrinted_ = 0; // the last game whose end was printed
    std::string lastPrinted_;
    sf::Texture picture_;
    WatchClips* clips_;
    ClipMarks marks_;
    std::string clipLine_;
};

} // namespace Torv
