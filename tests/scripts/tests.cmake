# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The scripts of the README, checked the way a newcomer runs them.
#   scripts/play_then_test  label unit  play.sh then each test command: the suite is configured
add_test(NAME scripts/play_then_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/play_then_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(scripts/play_then_test PROPERTIES LABELS unit TIMEOUT 300)
