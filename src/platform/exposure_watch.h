// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether an X window was uncovered or mapped again since the last look, through an X
// connection of its own: the multimedia library's window passes no such event on, and
// the viewer, which draws nothing while paused or ended, must draw again when its
// window is uncovered, or that part would stay blank.
namespace Torv {

class ExposureWatch {
public:
    // Watches the X window `handle`; where no display opens, it watches nothing.
    explicit ExposureWatch(unsigned long handle);
    ~ExposureWatch();
    ExposureWatch(const ExposureWatch&) = delete;
    ExposureWatch& operator=(const ExposureWatch&) = delete;

    unsigned long handle() const { return handle_; }
    // Whether part of the window came to be shown since the last call.
    bool exposed();

private:
    unsigned long handle_;
    void* display_ = nullptr; // Xlib's Display, whose macros stay out of this header
};

} // namespace Torv
