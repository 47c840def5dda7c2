# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The retrying X display open (src/platform/x_display_retry.cpp), proved from outside:
# e2e/x_display_retry_test preloads this library into real programs to play a server
# that refuses connections. It is a library, not an executable, so it keeps no retrying
# open of its own.
add_library(ostravel_refusing_x_open SHARED ${CMAKE_CURRENT_SOURCE_DIR}/platform/refusing_x_open.cpp)
target_include_directories(ostravel_refusing_x_open PRIVATE ${X11_INCLUDE_DIR})
target_compile_options(ostravel_refusing_x_open PRIVATE -Wall -Wextra)
if(OSTRAVEL_SANITIZE)
    # Preloaded into uninstrumented helpers too (xdotool): it carries no sanitizer runtime.
    target_compile_options(ostravel_refusing_x_open PRIVATE -fno-sanitize=all)
    target_link_options(ostravel_refusing_x_open PRIVATE -fno-sanitize=all)
endif()
if(TARGET test_e2e_x_display_retry_test)
    target_compile_definitions(test_e2e_x_display_retry_test
        PRIVATE OSTRAVEL_REFUSING_X_OPEN="$<TARGET_FILE:ostravel_refusing_x_open>")
    add_dependencies(test_e2e_x_display_retry_test ostravel_refusing_x_open ostravel-replay test_actors_enemy_test)
endif()
