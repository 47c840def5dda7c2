// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shutdown_signals.h"

#include <csignal>

namespace Torv {

namespace {
// Holds the last signal caught in one flag, written by the handler and read by the two queries.
volatile std::sig_atomic_t gSignalled = 0;

extern "C" void noteSignal(int signal) {
    gSignalled = signal;
}
} // namespace

void installShutdownSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART many system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool shutdownRequested() {
    return gSignalled != 0;
}

int shutdownSignal() {
    return gSignalled;
}

} // namespace Torv
