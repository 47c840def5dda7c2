// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/resource_access.h"

#include <stdexcept>

namespace Torv {

ResourceBytes reachResource(const ResourceTable& table, const ErrorBox& box, ResourceId id) {
    const ResourceLookup found = table.lookup(id);
    if (found.status == ResourceLookup::Status::NotFound)
        throw std::runtime_error("Failed to find resource.");
    // Tested before the load and lock failures, so a resource of size 0 is reported as empty even
    // when its status names one of those. An unset box is skipped; the exception follows either
    // way.
    if (found.size == 0) {
        const std::string message = "Size of resource is 0.";
        if (box)
            box(message, "ERROR");
        throw std::runtime_error(message);
    }
    if (found.status == ResourceLookup::Status::LoadFailed)
        throw std::runtime_error("Failed to load resource.");
    if (found.status == ResourceLookup::Status::LockFailed || found.data == nullptr)
        throw std::runtime_error("Failed to lock resource.");
    return {found.data, found.size};
}

ResourceBytes peekResource(const ResourceTable& table, ResourceId id) {
    const ResourceLookup found = table.lookup(id);
    // Every failure becomes the null pair without a word, so callers test `data`. A resource that
    // is found but empty can still give a non-null pointer with size 0.
    if (found.status != ResourceLookup::Status::Found || found.data == nullptr)
        return {nullptr, 0};
    return {found.data, found.size};
}

} // namespace Torv
