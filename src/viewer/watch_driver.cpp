// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/watch_driver.h"

#include "game/state_line.h"
#include "replay/recording_follower.h"
#include "window/game_window.h"

#include <algorithm>
#include <iostream>

namespace Torv {

WatchDriver::WatchDriver(sf::RenderWindow& window, SceneTarget& scene, const GameServices& services,
                         const Recording& recording, std::string name, std::ostream* states, PacingClock& clock,
                         WatchClips* clips)
    : window_(window), scene_(scene), services_(services), recording_(recording), name_(std::move(name)),
      states_(states), clock_(clock), pacer_(clock), run_(recording, services), overlay_(services.texts), pace_(clock),
      clips_(clips) {}

int WatchDriver::run() {
    try {
        startGame(1);
    } catch (const ReplayMismatch& mismatch) {
        parted(mismatch);
    }
    pacer_.restart();
    int beats = 1;
    left_ = false;
    while (window_.isOpen() && !left_) {
        sf::Event event;
        while (pollGameEvent(window_, event)) {
            handle(event);
        }
        closeIfSignalled(window_);
        if (!window_.isOpen() || left_) {
            break;
        }
        if (jump_) {
            continueJump();
        } else {
            advance(beats);
        }
        if (still()) {
            // Only a key, a resize or the focus changes what is shown: no picture
            // until then, and a short wait, so the window still answers at once. A
            // clip being made takes the wait.
            const bool making = clips_ && clips_->busy();
            if (workOnClip(kStillClipSliceMicroseconds)) {
                stale_ = true;
            }
            const bool shownAgain = uncovered();
            if (stale_ || shownAgain) {
                present();
                stale_ = false;
            }
            if (!making) {
                clock_.sleep(sf::microseconds(kIdleWaitMicroseconds));
            }
            pacer_.restart();
            beats = 1;
            continue;
        }
        workOnClip(kClipSliceMicroseconds);
        present();
        // Whatever moves on its own is drawn again once it stops.
        stale_ = true;
        beats = pacer_.stepsForNextPicture();
    }
    if (clips_) {
        // Quitting stops the clip under way: nothing half-made is left.
        clips_->stop();
    }
    if (run_.number() > 0) {
        printState(false);
    }
    return phase_ == Phase::Parted ? 1 : 0;
}

void WatchDriver::handle(const sf::Event& event) {
    switch (event.type) {
    case sf::Event::Closed:
        window_.close();
        return;
    case sf::Event::KeyPressed:
    case sf::Event::TextEntered:
        stale_ = true;
        handleKey(keys_.read(event));
        return;
    case sf::Event::Resized:
    case sf::Event::GainedFocus:
    case sf::Event::LostFocus:
    case sf::Event::MouseEntered:
        // The window may have been uncovered or its picture lost: show it again.
        stale_ = true;
        return;
    default:
        return;
    }
}

void WatchDriver::leave() {
    if (escapeCloses) {
        window_.close();
    } else {
        left_ = true;
    }
}

void WatchDriver::handleKey(const WatchKey& key) {
    if (key.pressed && helpShown_) {
        // The key that closes the help does nothing else, Escape too: one looking at
        // the keys and pressing Escape wants the picture back, not out of the viewer.
        keys_.finishPress();
        helpShown_ = false;
        printState(true);
        return;
    }
    if (key.pressed && jump_) {
        keys_.finishPress();
        if (key.command == WatchCommand::Quit) {
            leave();
            return;
        }
        // The arrow of the jump running goes 5 s further.
        const std::optional<WatchArrows::Way> arrow =
            key.command == WatchCommand::Back      ? std::optional(WatchArrows::Way::Back)
            : key.command == WatchCommand::Forward ? std::optional(WatchArrows::Way::Forward)
                                                   : std::nullopt;
        if (arrow && arrow == jumpArrow_) {
            arrowJump(*arrow);
            return;
        }
        // Any other key stops the jump, and does nothing else.
        try {
            stopJump();
        } catch (const ReplayMismatch& mismatch) {
            parted(mismatch);
        }
        printState(true);
        return;
    }
    if (key.command == WatchCommand::None) {
        // The player's own keys do nothing here.
        return;
    }
    try {
        switch (key.command) {
        case WatchCommand::Quit:
            leave();
            return;
        case WatchCommand::Pause:
            // At the end too: a pause taken there holds once Left goes back into the game.
            if (!paused_) {
                pace_.moveTo(position());
            }
            paused_ = !paused_;
            pace_.setPaused(paused_);
            break;
        case WatchCommand::Step:
            stepWanted_ = paused_;
            if (paused_) {
                // The frame is run at once, so what is printed is the frame it reached.
                advance();
            }
            break;
        case WatchCommand::Slower:
            speed_.slower();
            pace_.setLevel(speed_.level);
            break;
        case WatchCommand::Faster:
            speed_.faster();
            pace_.setLevel(speed_.level);
            break;
        case WatchCommand::Help:
            helpShown_ = true;
            break;
        case WatchCommand::Actions:
            actionsShown_ = !actionsShown_;
            break;
        case WatchCommand::MarkStart:
        case WatchCommand::MarkEnd:
            mark(key.command);
            break;
        case WatchCommand::Export:
            exportClip();
            break;
        case WatchCommand::Back:
            if (phase_ != Phase::Parted && run_.lastFrame() > 0) {
                // Said once it has landed.
                arrowJump(WatchArrows::Way::Back);
                return;
            }
            break;
        case WatchCommand::Forward:
            if (phase_ == Phase::Game && run_.lastFrame() > 0) {
                arrowJump(WatchArrows::Way::Forward);
                return;
            }
            if (phase_ == Phase::Card) {
                nextGame();
            }
            break;
        case WatchCommand::GameStart:
            if (phase_ != Phase::Parted && run_.lastFrame() > 0) {
                jumpTo_ = run_.timeOf(1);
                beginJump(WatchJump::Kind::ToFrame, 1);
                return;
            }
            break;
        case WatchCommand::PreviousGame:
            if (phase_ != Phase::Parted && (run_.lastFrame() > 0 || run_.number() > 1)) {
                const auto [kind, target] = previousGameJump(run_);
                if (kind == WatchJump::Kind::ToFrame) {
                    jumpTo_ = run_.timeOf(target);
                }
                beginJump(kind, target);
                return;
            }
            break;
        case WatchCommand::NextGame:
            // A game the recording says where it began starts from there at once; the
            // last game, or one whose start only the games before it make, is first run
            // to its end, in slices. So is every game when the states are printed: its
            // end is known only by playing it, and each game's end is said.
            if (phase_ == Phase::Game && run_.lastFrame() > 0 &&
                (run_.number() >= run_.games() || !run_.startsAlone(run_.number() + 1) || states_)) {
                beginJump(WatchJump::Kind::ToGameEnd);
                return;
            }
            if (phase_ == Phase::Game || phase_ == Phase::Card) {
                nextGame();
            }
            break;
        case WatchCommand::None:
            return;
        }
    } catch (const ReplayMismatch& mismatch) {
        parted(mismatch);
    }
    run_.audible = speed_.audible();
    printState(true);
}

void WatchDriver::advance(int beats) {
    try {
        if (phase_ == Phase::Game) {
            int frames = 0;
            if (paused_) {
                frames = stepWanted_ ? 1 : 0;
            } else {
                frames = pace_.framesDue(run_.game().frames, run_.lastFrame(),
                                         [this](int frame) { return run_.timeOf(frame); });
            }
            for (int i = 0; i < frames && phase_ == Phase::Game; ++i) {
                step(i + 1 == frames);
            }
            if (paused_ && frames > 0) {
                paceFromShown();
            }
        } else if (phase_ == Phase::Card) {
            // The card is no recorded frame: it keeps the beat of 60 a second, at the
            // viewer's speed.
            int frames = 0;
            if (paused_) {
                frames = stepWanted_ ? 1 : 0;
            } else {
                for (int beat = 0; beat < beats; ++beat) {
                    frames += speed_.framesForNextPicture();
                }
            }
            for (int i = 0; i < frames && phase_ == Phase::Card; ++i) {
                drawPicture();
                card_->frame(scene_.target());
                keepPicture();
                if (!card_->due()) {
                    card_.reset();
                    if (run_.number() < run_.games()) {
                        startGame(run_.number() + 1);
                    } else {
                        // The run ends on the game's last frame, not on what the card
                        // left of it.
                        run_.seek(run_.game().frames, &scene_.target());
                        keepPicture();
                        phase_ = Phase::Ended;
                    }
                }
            }
        }
    } catch (const ReplayMismatch& mismatch) {
        parted(mismatch);
    }
    stepWanted_ = false;
}

void WatchDriver::present() {
    if (!drawnThisPicture_) {
        drawPicture();
    }
    drawnThisPicture_ = false;
    overlay_.draw(scene_.target(), status());
    scene_.display();
}

bool WatchDriver::still() const {
    return !jump_ && (paused_ || phase_ == Phase::Ended || phase_ == Phase::Parted);
}

bool WatchDriver::uncovered() {
    const unsigned long handle = static_cast<unsigned long>(window_.getSystemHandle());
    // Full screen and back make a new window.
    if (!exposure_ || exposure_->handle() != handle) {
        exposure_.emplace(handle);
        return true;
    }
    return exposure_->exposed();
}

sf::Time WatchDriver::position() {
    const int shown = run_.game().frames;
    // Past the game's frames (its card, its end) the viewer stands on its last one.
    const int last = phase_ == Phase::Game ? run_.lastFrame() : shown;
    return pace_.position(shown, last, [this](int frame) { return run_.timeOf(frame); });
}

void WatchDriver::paceFromShown() {
    pace_.moveTo(run_.timeOf(run_.game().frames));
}

void WatchDriver::startGame(int number) {
    run_.startGame(number);
    pace_.moveTo(sf::Time::Zero);
    phase_ = Phase::Game;
    card_.reset();
    if (run_.lastFrame() == 0) {
        // A run that ended as this game began: the picture of the game before stays.
        phase_ = Phase::Ended;
    }
}

void WatchDriver::step(bool drawn) {
    run_.step(drawn ? &scene_.target() : nullptr);
    if (drawn) {
        keepPicture();
    }
    afterFrame();
    // A game that ends on a frame run undrawn still shows its last frame, under its
    // card or as the end of the recording.
    if (!drawn && phase_ != Phase::Game) {
        run_.seek(run_.game().frames, &scene_.target());
        keepPicture();
    }
}

void WatchDriver::arrowJump(WatchArrows::Way way) {
    // From where the viewer stands, not from the frame's own time, so that Right comes
    // back to the very frame; or on from where the same arrow's jump goes.
    const bool chained = jump_ && jumpArrow_ == way;
    const ArrowStand from = chained ? ArrowStand{jump_->target, jumpTo_} : ArrowStand{run_.game().frames, position()};
    const ArrowStand to = arrows_.press(
        way, from, chained, [this](sf::Time time) { return run_.frameAt(time); },
        [this](int frame) { return run_.timeOf(frame); });
    jumpTo_ = to.at;
    beginJump(WatchJump::Kind::ToFrame, to.frame, way);
}

void WatchDriver::beginJump(WatchJump::Kind kind, int frame, std::optional<WatchArrows::Way> arrow) {
    card_.reset();
    phase_ = Phase::Game;
    jumpArrow_ = arrow;
    jump_.reset();
    try {
        jump_.emplace(run_, kind, frame);
    } catch (const ReplayMismatch& mismatch) {
        parted(mismatch);
        printState(true);
    }
}

void WatchDriver::continueJump() {
    try {
        if (!jump_->runSlice([this] { return clock_.now(); })) {
            return;
        }
        const WatchJump::Kind kind = jump_->kind;
        const int target = jump_->target;
        jump_.reset();
        land(kind, target);
    } catch (const ReplayMismatch& mismatch) {
        jump_.reset();
        parted(mismatch);
    }
    printState(true);
}

void WatchDriver::land(WatchJump::Kind kind, int target) {
    if (kind == WatchJump::Kind::ToGameStart) {
        // The game is set up at its frame 0; its first frame is the one shown.
        phase_ = run_.lastFrame() == 0 ? Phase::Ended : Phase::Game;
        if (phase_ == Phase::Game) {
            step(true);
            paceFromShown();
        }
        return;
    }
    if (kind == WatchJump::Kind::ToFrame) {
        if (run_.game().frames < target) {
            run_.step(&scene_.target());
        }
        keepPicture();
        pace_.moveTo(jumpTo_);
        afterFrame();
        return;
    }
    nextGame();
}

void WatchDriver::stopJump() {
    jump_.reset();
    // The frame reached was run undrawn: run again from the snapshot before it, drawn.
    run_.seek(std::max(1, run_.game().frames), &scene_.target());
    keepPicture();
    paceFromShown();
    afterFrame();
}

void WatchDriver::nextGame() {
    card_.reset();
    phase_ = Phase::Game;
    const int next = run_.number() + 1;
    // A game the recording says where it began is started from there at once;
    // otherwise the run must first play on to where this game ends.
    if (next > run_.games() || !run_.startsAlone(next)) {
        run_.runToEnd();
    }
    printEnd();
    if (next <= run_.games()) {
        startGame(next);
        if (phase_ == Phase::Game) {
            step(true);
            paceFromShown();
        }
        return;
    }
    // The last game: on to the end of the recording, without its card.
    run_.seek(run_.game().frames, &scene_.target());
    keepPicture();
    afterFrame();
    card_.reset();
    phase_ = Phase::Ended;
}

void WatchDriver::afterFrame() {
    const Game& game = run_.game();
    if (game.over()) {
        printEnd();
        if (phase_ == Phase::Game) {
            card_.emplace(services_.textures, game.control.lost);
            phase_ = Phase::Card;
        }
    } else if (game.frames == run_.lastFrame()) {
        phase_ = Phase::Ended;
        printState(false);
    }
}

void WatchDriver::printEnd() {
    if (run_.game().over() && endPrinted_ != run_.number()) {
        endPrinted_ = run_.number();
        printState(false);
    }
}

void WatchDriver::parted(const ReplayMismatch& mismatch) {
    phase_ = Phase::Parted;
    card_.reset();
    std::cerr << "ostravel: " << partingLine(name_, mismatch) << '\n';
    // The frame where it parts stays on screen; running it again draws it.
    try {
        run_.seek(run_.game().frames, &scene_.target());
    } catch (const ReplayMismatch&) {
    }
    keepPicture();
    printState(false);
}

void WatchDriver::keepPicture() {
    scene_.keep(picture_);
    drawnThisPicture_ = true;
}

void WatchDriver::drawPicture() {
    if (picture_.getSize().x == 0) {
        scene_.target().clear();
        return;
    }
    // The kept picture is the one drawn: put back one for one, or stretched to a
    // window resized since.
    scene_.restore(picture_);
}

WatchStatus WatchDriver::status() const {
    WatchStatus status;
    status.game = run_.number();
    status.games = run_.games();
    status.time = run_.timeOf(run_.game().frames);
    status.length = run_.timeOf(run_.lastFrame());
    status.help = helpShown_;
    status.showActions = actionsShown_;
    status.actions = run_.actionsOf(run_.game().frames);
    status.speed = speed_.label();
    status.paused = paused_;
    status.marks = clipMarksText(marks_, run_.number(), [this](int game, int frame) {
        const std::vector<RecordedFrame>& frames = recording_.games[static_cast<std::size_t>(game - 1)].frames;
        return frames.empty()
                   ? sf::Time::Zero
                   : frames[static_cast<std::size_t>(std::clamp(frame, 1, static_cast<int>(frames.size())) - 1)]
                         .elapsed;
    });
    status.clip = clipLine_;
    if (jump_) {
        status.jump = jump_->where();
        status.jumpProgress = jump_->progress();
    }
    if (phase_ == Phase::Ended) {
        status.ended = "end of recording";
    } else if (phase_ == Phase::Parted) {
        status.ended = "the game parts from the recording here";
    }
    return status;
}

void WatchDriver::mark(WatchCommand command) {
    if (run_.number() < 1 || run_.lastFrame() < 1) {
        return;
    }
    // Past the game's frames (its card, its end) the mark falls on its last one.
    const int frame = std::clamp(run_.game().frames, 1, run_.lastFrame());
    if (command == WatchCommand::MarkStart) {
        marks_.markStart(run_.number(), frame);
    } else {
        marks_.markEnd(run_.number(), frame);
    }
}

void WatchDriver::exportClip() {
    if (!clips_ || clips_->busy()) {
        return;
    }
    clips_->start(marks_.span(run_.number()), window_.getSize());
    clipLine_ = clips_->line();
}

bool WatchDriver::workOnClip(sf::Int64 microseconds) {
    if (!clips_ || !clips_->busy()) {
        return false;
    }
    clips_->work(sf::microseconds(microseconds));
    std::string line = clips_->line();
    if (line == clipLine_) {
        return false;
    }
    clipLine_ = std::move(line);
    return true;
}

void WatchDriver::printState(bool withStatus) {
    if (!states_) {
        return;
    }
    const std::string state = stateLine(run_.game(), run_.number());
    if (withStatus) {
        *states_ << "watch " << overlayText(status()) << '\n';
    } else if (state == lastPrinted_) {
        return;
    }
    *states_ << state << '\n';
    states_->flush();
    lastPrinted_ = state;
}

} // namespace Torv
