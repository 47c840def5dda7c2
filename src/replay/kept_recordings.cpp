// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/kept_recordings.h"

#include "files/live_file.h"
#include "files/make_folders.h"
#include "files/xdg_folders.h"
#include "game/game_version.h"
#include "platform/quoted_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Torv {

namespace {

namespace fs = std::filesystem;

constexpr char kExtension[] = ".ostravel-recording";
// "YYYY-MM-DD_HH-MM-SS": a digit wherever this pattern has a 9.
constexpr char kStampPattern[] = "9999-99-99_99-99-99";
// Without the terminating null: 19 characters.
constexpr std::size_t kStampLength = sizeof kStampPattern - 1;

// The size test comes first, as the subtraction would wrap round for a text shorter than the
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The time now, as the file system writes it into a file's time.
std::int64_t nowNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Anything by the name, a dangling link too; the writer says why when it is not that.
bool taken(const std::string& path) {
    // Any failure of lstat counts as a free name, not only a missing file; creating the recording
    // then meets the real obstacle and reports it.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// An empty base gives an empty path, never the relative "ostravel/recordings", so callers can test
// for having no folder.
std::string keptRecordingsFolder(const char* stateHome, const char* home) {
    const std::string base = xdgStateHome(stateHome, home);
    return base.empty() ? std::string() : (fs::path(base) / "ostravel" / "recordings").string();
}

std::string keptRecordingsFolder() {
    return keptRecordingsFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

// The first copy carries no number and the second ends its stamp with "-2". parseKeptRecordingName
// must accept whatever is written here, so the two change together.
std::string keptRecordingName(const std::tm& localStart, int copy) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localStart);
    std::string name = stamp;
    if (copy > 1) {
        name += "-" + std::to_string(copy);
    }
    return name + kExtension;
}

// Checks the stamp's shape only, so a month of 99 passes. A name without a number is copy 1.
std::optional<KeptRecordingName> parseKeptRecordingName(const std::string& name) {
    // At least 19 characters of stamp and 19 of extension: this keeps the two from overlapping and
    // the lengths taken below from wrapping round.
    if (name.size() < kStampLength + sizeof kExtension - 1 || !endsWith(name, kExtension)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kStampLength; ++i) {
        if (kStampPattern[i] == '9' ? !isDigit(name[i]) : name[i] != kStampPattern[i]) {
            return std::nullopt;
        }
    }
    KeptRecordingName parsed{name.substr(0, kStampLength), 1};
    const std::string copy = name.substr(kStampLength, name.size() - kStampLength - (sizeof kExtension - 1));
    if (!copy.empty()) {
        // "-2" to "-99": what keptRecordingName writes, and nothing it would not.
        if (copy.size() < 2 || copy.size() > 3 || copy[0] != '-' || copy[1] == '0' ||
            !std::all_of(copy.begin() + 1, copy.end(), isDigit)) {
            return std::nullopt;
        }
        // At most two digits are left here, so stoi can neither fail nor overflow. "-1" gets this
        // far and is turned away below, since copy 1 is written without a number.
        parsed.copy = std::stoi(copy.substr(1));
        if (parsed.copy < 2) {
            return std::nullopt;
        }
    }
    return parsed;
}

// Oldest first, leaving out names that do not parse. Runs dated too far ahead of `now` go before
// all others: sorted by their times they would count as the newest and outlast real runs when
// pruning.
std::vector<KeptRun> keptRunsByAge(std::vector<KeptRun> runs, std::int64_t now) {
    struct Ranked {
        bool untrusted; // written under a clock set ahead
        KeptRecordingName name;
        KeptRun run;
    };
    std::vector<Ranked> ranked;
    for (KeptRun& run : runs) {
        if (const auto parsed = parseKeptRecordingName(run.name)) {
            // A time ahead by exactly the slack still counts as good; only more than that does
            // not.
            const bool untrusted = run.modified > now && run.modified - now > kClockSlackNanoseconds;
            ranked.push_back({untrusted, *parsed, std::move(run)});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.untrusted != b.untrusted) {
            return a.untrusted;
        }
        // Equal times fall back on the stamp, whose fixed width and year-first order make text
        // order time order, then on the copy as a number, so that 10 follows 9.
        return std::tie(a.run.modified, a.name.stamp, a.name.copy) <
               std::tie(b.run.modified, b.name.stamp, b.name.copy);
    });
    std::vector<KeptRun> ordered;
    ordered.reserve(ranked.size());
    for (Ranked& r : ranked) {
        ordered.push_back(std::move(r.run));
    }
    return ordered;
}

std::vector<std::string> keptRecordingsToPrune(const std::vector<KeptRun>& runs, std::size_t keep, std::int64_t now,
                                               const std::set<std::string>& spared) {
    std::vector<KeptRun> kept = keptRunsByAge(runs, now);
    // Spared runs leave the list before the counting, so they do not use up any of the `keep`
    // places.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptRun& run) { return spared.count(run.name) > 0; }),
               kept.end());
    std::vector<std::string> prune;
    // Written as a sum because `kept.size() - keep` would wrap round when there are fewer runs
    // than `keep`. With 5 runs and keep 3, the two oldest are named.
    for (std::size_t i = 0; i + keep < kept.size(); ++i) {
        prune.push_back(kept[i].name);
    }
    return prune;
}

std::vector<KeptRun> keptRecordingFiles(const std::string& folder) {
    std::vector<KeptRun> runs;
    std::error_code error;
    // The error codes keep this from throwing over a folder that is missing or cannot be read: the
    // list is then empty, or ends where reading failed.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // lstat: a link is never taken for what it points to. A file gone meanwhile
        // is skipped, not the end of the list.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            runs.push_back({it->path().filename().string(),
                            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec});
        }
    }
    return keptRunsByAge(std::move(runs), nowNanoseconds());
}

// `spare` is treated differently from `spared`: it counts among the `keep` newest and is merely
// passed over when its turn to be removed comes, while the names in `spared` are not counted at
// all.
void pruneKeptRecordings(const std::string& folder, std::size_t keep, const std::string& spare,
                         const std::set<std::string>& spared) {
    const std::vector<KeptRun> runs = keptRecordingFiles(folder);
    const std::int64_t now = nowNanoseconds();
    for (const std::string& name : keptRecordingsToPrune(runs, keep, now, spared)) {
        // Only a regular file that no game is writing: should a link or a folder have
        // taken the name meanwhile, it stays.
        if (name != spare) {
            removeUnlessLive((fs::path(folder) / name).string(), now - kUnlockedSpareNanoseconds);
        }
    }
}

// Gives an empty string when there is no folder or no recording in it.
std::string newestKeptRecording() {
    const std::string folder = keptRecordingsFolder();
    if (folder.empty()) {
        return {};
    }
    const std::vector<KeptRun> runs = keptRecordingFiles(folder);
    if (runs.empty()) {
        return {};
    }
    // A run another game is still writing is not one that was played.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const std::string path = (fs::path(folder) / run->name).string();
        if (!isLive(path)) {
            return path;
        }
    }
    // Every run is live, so the newest of them is given after all; the list is known not to be
    // empty here.
    return (fs::path(folder) / runs.back().name).string();
}

// Tries the copy numbers in turn until a writer opens on a free name. Throws std::runtime_error
// when the folder cannot be made, the writer fails for a reason other than a taken name, or all
// the copies are used up.
std::unique_ptr<RecordingWriter> startKeptRecording(const std::string& folder, const std::tm& localStart,
                                                    const std::set<std::string>& spared) {
    const std::string unmade = makeFolders(folder);
    if (!unmade.empty()) {
        throw std::runtime_error(
            "cannot record to " +
            quotedText((fs::path(folder) / keptRecordingName(localStart, 1)).string(), kPathQuoteLength) + ": " +
            unmade);
    }
    for (int copy = 1; copy <= kMaxKeptCopies; ++copy) {
        const std::string path = (fs::path(folder) / keptRecordingName(localStart, copy)).string();
        // Only a first look: another game may still take the name before the writer opens it,
        // which is why the catch below looks again.
        if (taken(path)) {
            continue;
        }
        std::unique_ptr<RecordingWriter> writer;
        try {
            writer = std::make_unique<RecordingWriter>(path, versionText());
        } catch (const std::runtime_error&) {
            // Another run of the same second took the name first: the next copy.
            if (taken(path)) {
                continue;
            }
            // The name is still free, so the trouble lies elsewhere and the caller gets the
            // writer's own reason.
            throw;
        }
        // Pruning waits until the writer is open, so a start that fails removes no older
        // recording. The new file is named as the spare, which keeps it even if its time sorts it
        // among the oldest.
        pruneKeptRecordings(folder, kKeptRecordings, fs::path(path).filename().string(), spared);
        return writer;
    }
    throw std::runtime_error(
        "cannot record to " +
        quotedText((fs::path(folder) / keptRecordingName(localStart, 1)).string(), kPathQuoteLength) + ": " +
        std::to_string(kMaxKeptCopies) + " runs began in that second already");
}

// Turns every std::exception from starting a recording into one line on `err` and a null writer,
// so the caller must be ready to play on without one.
std::unique_ptr<RecordingWriter> keepThisRun(std::ostream& err, const std::set<std::string>& spared) {
    const char kGoesOn[] = "; the game goes on without recording";
    const std::string folder = keptRecordingsFolder();
    if (folder.empty()) {
        err << "ostravel: cannot keep a recording of this run: neither XDG_STATE_HOME nor HOME is an absolute path"
            << kGoesOn << '\n';
        return nullptr;
    }
    const std::time_t now = std::time(nullptr);
    // localtime_r fills the caller's own struct, where localtime would share a static one.
    std::tm local{};
    localtime_r(&now, &local);
    try {
        return startKeptRecording(folder, local, spared);
    } catch (const std::exception& error) {
        err << "ostravel: " << error.what() << kGoesOn << '\n';
        return nullptr;
    }
}

} // namespace Torv
