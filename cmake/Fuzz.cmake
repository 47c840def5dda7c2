# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The readers' fuzz targets as libFuzzer programs, for a long search
# (scripts/fuzz.sh): each built from its reader's own sources only, with clang's
# -fsanitize=fuzzer and the address and undefined-behaviour sanitizers. The normal
# build runs the same targets over their corpora instead (tests/fuzz/tests.cmake).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "OSTRAVEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ "
        "-DCMAKE_C_COMPILER=clang (scripts/fuzz.sh does)")
endif()
set(fuzz_platform
    ${CMAKE_SOURCE_DIR}/src/platform/bounded_line_reader.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/new_file.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/outside_file.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/quoted_text.cpp)
set(fuzz_sources_recording ${CMAKE_SOURCE_DIR}/src/recording/recording.cpp ${fuzz_platform})
set(fuzz_sources_replay_script ${CMAKE_SOURCE_DIR}/src/tools/script/script_reader.cpp ${fuzz_platform})
set(fuzz_sources_command_line ${CMAKE_SOURCE_DIR}/src/shell/options.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/quoted_text.cpp)
# The settings' keys are checked against the bindings of the input controller, which
# comes with the window's room: linked whole, only the reader itself is instrumented.
set(fuzz_sources_settings ${CMAKE_SOURCE_DIR}/src/shell/settings.cpp)
foreach(reader recording replay_script command_line settings)
    set(target ostravel-libfuzzer-${reader})
    add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/${reader}_fuzz.cpp ${fuzz_sources_${reader}})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/tools
        ${CMAKE_SOURCE_DIR}/tests)
    target_compile_options(${target} PRIVATE -Wall -Wextra -g -fsanitize=fuzzer,address,undefined)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    # sfml-system for the recording's times; X11 for the retrying display open that
    # every executable of the build carries.
    target_link_libraries(${target} PRIVATE sfml-system ${X11_LIBRARIES} ${CMAKE_DL_LIBS})
endforeach()
target_link_libraries(ostravel-libfuzzer-settings PRIVATE ostravel_window PkgConfig::INIH)
