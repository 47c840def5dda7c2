# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The readers' fuzz targets built with the normal compiler: each runs over its seed
# corpus (real files, and the inputs that once broke a reader) as a test of the suite.
# cmake/Fuzz.cmake builds the same targets as libFuzzer programs (OSTRAVEL_FUZZ).
foreach(reader recording replay_script command_line settings)
    add_executable(ostravel-fuzz-${reader} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${reader}_fuzz.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_main.cpp)
    target_include_directories(ostravel-fuzz-${reader} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_options(ostravel-fuzz-${reader} PRIVATE -Wall -Wextra)
    target_link_libraries(ostravel-fuzz-${reader} PRIVATE ostravel_core ostravel_replay_script)
    add_test(NAME fuzz/${reader}
        COMMAND ostravel-fuzz-${reader} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${reader})
    set_tests_properties(fuzz/${reader} PROPERTIES LABELS unit TIMEOUT 300 ENVIRONMENT "${OSTRAVEL_TEST_ENV}")
endforeach()
