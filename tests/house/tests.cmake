# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The rooms of src/ and what each may use: the libraries refuse a wrong include in what
# they compile; this check covers the rest (see the script).
get_property(rooms GLOBAL PROPERTY OSTRAVEL_ROOMS)
add_test(NAME house/rooms
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/house/rooms_check.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${rooms})
set_tests_properties(house/rooms PROPERTIES LABELS unit TIMEOUT 60)
