// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the real game over its own assets with one of them broken, the way a damaged
// download or disk breaks it: missing, empty, cut short, or overwritten with noise.
// A test program calls runGameIfAsked() first thing in main(), then starts itself as a
// child with gameArguments() to watch the game fail (or not) as a player would.
#include "assets/resource_table.h"
#include "platform/embedded_resources.h"
#include "shell/ostravel_main.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace Torv::Test {

enum class AssetFault { Missing, Empty, Truncated, Garbage };

inline const std::vector<AssetFault>& allAssetFaults() {
    static const std::vector<AssetFault> faults{AssetFault::Missing, AssetFault::Empty, AssetFault::Truncated,
                                                AssetFault::Garbage};
    return faults;
}

inline std::string faultName(AssetFault fault) {
    switch (fault) {
    case AssetFault::Missing:
        return "missing";
    case AssetFault::Empty:
        return "empty";
    case AssetFault::Truncated:
        return "truncated";
    case AssetFault::Garbage:
        return "garbage";
    }
    return "?";
}

inline std::optional<AssetFault> parseFault(const std::string& name) {
    for (AssetFault fault : allAssetFaults()) {
        if (faultName(fault) == name)
            return fault;
    }
    return std::nullopt;
}

// Every id the executable carries, in the order the resource script lists them.
inline std::vector<ResourceId> catalogueIds() {
    std::vector<ResourceId> ids;
    for (std::size_t i = 0; i < kEmbeddedAssetCount; ++i)
        ids.push_back(kEmbeddedAssets[i].id);
    return ids;
}

// The bytes of `original` broken by `fault`. A cut keeps the first half, as a download
// that stopped midway; noise keeps the size and is the same on every run.
inline std::string brokenBytes(const std::string& original, AssetFault fault, ResourceId id) {
    switch (fault) {
    case AssetFault::Empty:
        return {};
    case AssetFault::Truncated:
        return original.substr(0, original.size() / 2);
    case AssetFault::Garbage: {
        std::mt19937 noise(static_cast<std::uint32_t>(id));
        std::string bytes(original.size(), '\0');
        for (char& c : bytes)
            c = static_cast<char>(noise() & 0xff);
        return bytes;
    }
    case AssetFault::Missing:
        break;
    }
    return original;
}

// A copy of the embedded table with `id` broken by `fault`.
inline MemoryResourceTable tableWithFault(ResourceId id, AssetFault fault) {
    MemoryResourceTable table;
    for (ResourceId each : catalogueIds()) {
        const ResourceLookup found = embeddedResources().lookup(each);
        std::string bytes(reinterpret_cast<const char*>(found.data), found.size);
        if (each != id)
            table.put(each, std::move(bytes));
        else if (fault != AssetFault::Missing)
            table.put(each, brokenBytes(bytes, fault, id));
    }
    return table;
}

// The arguments that make this test program play the game with `id` broken by `fault`.
inline std::vector<std::string> gameArguments(ResourceId id, AssetFault fault) {
    return {"--run-game", std::to_string(id), faultName(fault)};
}

// When this program was started with gameArguments(), plays the game and gives its
// exit status; otherwise nothing, and the program goes on to run its tests.
inline std::optional<int> runGameIfAsked(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "--run-game")
        return std::nullopt;
    const std::optional<AssetFault> fault = parseFault(argv[3]);
    if (!fault)
        return 2;
    const MemoryResourceTable table = tableWithFault(std::stoi(argv[2]), *fault);
    return ostravelMain(table);
}

// This program's own path, to start it again as the game.
inline std::string selfPath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path;
}

} // namespace Torv::Test
