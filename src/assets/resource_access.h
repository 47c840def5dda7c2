// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guarded way every store reaches an asset's bytes: find it, check its size,
// load and lock it, stopping with the matching error at the first failure.
#include "assets/resource_table.h"
#include "platform/error_box.h"

namespace Torv {

struct ResourceBytes {
    const unsigned char* data;
    std::size_t size;
};

// Throws std::runtime_error with the failure's message; an empty resource also
// shows the "ERROR" box first.
ResourceBytes reachResource(const ResourceTable& table, const ErrorBox& box, ResourceId id);

// The unguarded lookup used for texts and fonts: whatever the table holds, or nothing.
ResourceBytes peekResource(const ResourceTable& table, ResourceId id);

} // namespace Torv
