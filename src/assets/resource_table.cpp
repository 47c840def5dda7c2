// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/resource_table.h"

#include "platform/embedded_resources.h"

#include <algorithm>

namespace Torv {

namespace {

class EmbeddedResourceTable : public ResourceTable {
public:
    ResourceLookup lookup(ResourceId id) const override {
        // Resource names are 16-bit integers; the id's low 16 bits name the resource.
        const std::int32_t name = id & 0xffff;
        const EmbeddedAsset* end = kEmbeddedAssets + kEmbeddedAssetCount;
        // A linear search: if two assets shared an id, the first in the table would win.
        const EmbeddedAsset* found =
            std::find_if(kEmbeddedAssets, end, [name](const EmbeddedAsset& a) { return a.id == name; });
        ResourceLookup result;
        if (found == end)
            return result;
        result.status = ResourceLookup::Status::Found;
        result.data = found->begin;
        // `end` points one past the last byte, so the difference is the size.
        result.size = static_cast<std::size_t>(found->end - found->begin);
        return result;
    }
};

} // namespace

const ResourceTable& embeddedResources() {
    // Built on the first call and kept until the process exits, so the stores can hold a reference
    // to it.
    static const EmbeddedResourceTable table;
    return table;
}

void MemoryResourceTable::put(ResourceId id, std::string bytes) {
    bytes_[id] = std::move(bytes);
    // New bytes also undo an earlier failLoad() or failLock() of the same id.
    failures_.erase(id);
}

void MemoryResourceTable::failLoad(ResourceId id) {
    // Shows only for an id that has bytes; without them lookup() says NotFound first. A later
    // failLock() replaces it.
    failures_[id] = ResourceLookup::Status::LoadFailed;
}

void MemoryResourceTable::failLock(ResourceId id) {
    failures_[id] = ResourceLookup::Status::LockFailed;
}

void MemoryResourceTable::remove(ResourceId id) {
    bytes_.erase(id);
    failures_.erase(id);
}

ResourceLookup MemoryResourceTable::lookup(ResourceId id) const {
    ResourceLookup result;
    auto it = bytes_.find(id);
    if (it == bytes_.end())
        return result;
    // Set before the failure is looked at, so reachResource() gets past its size check and reports
    // the load or lock error.
    result.size = it->second.size();
    auto failure = failures_.find(id);
    if (failure != failures_.end()) {
        result.status = failure->second;
        return result;
    }
    result.status = ResourceLookup::Status::Found;
    // Points into the string in the map, so it holds until this id is put again or removed.
    result.data = reinterpret_cast<const unsigned char*>(it->second.data());
    return result;
}

} // namespace Torv
