// SPDX-FileCopyrightText: 2026 The Ostravel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walking a piece of the game's state field by field. Each state struct names its fields
// once, in `fields()`; its equality, the game's digest, a snapshot's size and the
// digest's test all walk that one list, so a field added to it is in all of them.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Torv {

// Calls `visit` on each field of a `fields()` tuple, in its order.
template <class Fields, class Visit> void forEachField(const Fields& fields, Visit&& visit) {
    std::apply([&](auto&... field) { (visit(field), ...); }, fields);
}

namespace Detail {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

} // namespace Detail

// The memory the fields hold outside the struct: the vectors' storage.
template <class Fields> std::size_t heapBytesOf(const Fields& fields) {
    std::size_t bytes = 0;
    forEachField(fields, [&](const auto& field) {
        using Field = std::decay_t<decltype(field)>;
        if constexpr (Detail::IsVector<Field>::value) {
            bytes += field.capacity() * sizeof(typename Field::value_type);
        }
    });
    return bytes;
}

namespace Detail {

// Stands for any one field in a brace initialiser.
struct AnyField {
    template <class T> operator T() const;
};

template <class T, class Indices, class = void> struct BracesFit : std::false_type {};
template <class T, std::size_t... I>
struct BracesFit<T, std::index_sequence<I...>, std::void_t<decltype(T{(I, AnyField{})...})>> : std::true_type {};

template <class T, std::size_t N> constexpr std::size_t countMembers() {
    if constexpr (BracesFit<T, std::make_index_sequence<N + 1>>::value) {
        return countMembers<T, N + 1>();
    } else {
        return N;
    }
}

} // namespace Detail

// How many members a state struct has, counted by the compiler (the most values its
// braces take; no member of a state struct is itself an aggregate).
template <class T> constexpr std::size_t memberCount() {
    return Detail::countMembers<T, 0>();
}

// How many fields `T::fields()` lists.
template <class T> constexpr std::size_t listedFieldCount() {
    return std::tuple_size_v<decltype(T::fields(std::declval<T&>()))>;
}

} // namespace Torv
