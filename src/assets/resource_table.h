// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds an asset's bytes by id. The game uses the table built into the executable;
// a test hands the stores a table of its own to try missing, empty or broken assets.
#include "assets/resource_ids.h"

#include <cstddef>
#include <map>
#include <string>

namespace Torv {

// What looking a resource up gives: where each step of the lookup stopped.
struct ResourceLookup {
    enum class Status { Found, NotFound, LoadFailed, LockFailed };
    Status status = Status::NotFound;
    const unsigned char* data = nullptr; // read-only, valid for the whole run
    std::size_t size = 0;
};

class ResourceTable {
public:
    virtual ~ResourceTable() = default;
    virtual ResourceLookup lookup(ResourceId id) const = 0;
};

// The assets embedded in this executable.
const ResourceTable& embeddedResources();

// A table held in memory, for tests and tools: ids map to byte strings, and a
// resource can be made to fail at the load or lock step.
class MemoryResourceTable : public ResourceTable {
public:
    void put(ResourceId id, std::string bytes);
    void failLoad(ResourceId id);
    void failLock(ResourceId id);
    void remove(ResourceId id);
    ResourceLookup lookup(ResourceId id) const override;

private:
    std::map<ResourceId, std::string> bytes_;
    std::map<ResourceId, ResourceLookup::Status> failures_;
};

} // namespace Torv
