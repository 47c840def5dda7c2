# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The readers' fuzz targets as libFuzzer programs, for a long search
# (scripts/fuzz.sh): each linked to the library that holds its reader, which the fuzz
# tree builds with clang's coverage and the address and undefined-behaviour sanitizers
# (CMakeLists.txt). The normal build runs the same targets over their corpora instead
# (tests/fuzz/tests.cmake).
set(fuzz_library_recording ostravel_recording)
set(fuzz_library_replay_script ostravel_replay_script)
set(fuzz_library_command_line ostravel_shell)
set(fuzz_library_settings ostravel_shell)
foreach(reader recording replay_script command_line settings)
    set(target ostravel-libfuzzer-${reader})
    add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${reader}_fuzz.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${target} PRIVATE -Wall -Wextra -g)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${fuzz_library_${reader}})
endforeach()
