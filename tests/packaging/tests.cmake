# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Packaging checks, registered apart from the *_test.cpp programs because each needs
# its own label and the install and package checks run the game on a virtual display.
#   packaging/install  label e2e;install  cmake --install into a staging prefix, validate, play
#   packaging/deb      label deb          cpack -G DEB, dpkg -i, play (root only: changes the machine)
#   packaging/release  label deb          the last commit built and packed twice in two clean
#                                         clones: the same bytes, lintian, hardening-check, reuse
#   packaging/format   label format       every C++ file follows .clang-format
#   packaging/check_format_script  label unit  the format check catches and fixes a bad layout
set(OSTRAVEL_PACKAGING_TEST_ENV ${OSTRAVEL_TEST_ENV}
    "OSTRAVEL_CMAKE=${CMAKE_COMMAND}"
    "OSTRAVEL_CPACK=${CMAKE_CPACK_COMMAND}")

foreach(check install deb)
    set(target test_packaging_${check})
    add_executable(${target}
        ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${check}_tests.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_game.cpp)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    target_compile_definitions(${target} PRIVATE OSTRAVEL_VERSION="${PROJECT_VERSION}")
    target_link_libraries(${target} PRIVATE ostravel_test_support GTest::gtest_main)
    # Both install what the build made: the game and its compressed manual page.
    add_dependencies(${target} ostravel ostravel_man_page)
    add_test(NAME packaging/${check} COMMAND ${OSTRAVEL_XVFB} $<TARGET_FILE:${target}>)
    set_tests_properties(packaging/${check} PROPERTIES TIMEOUT 600 ENVIRONMENT "${OSTRAVEL_PACKAGING_TEST_ENV}")
endforeach()
set_tests_properties(packaging/install PROPERTIES LABELS "e2e;install")
# dpkg allows one installer at a time. Without root every case skips, and CTest says so.
set_tests_properties(packaging/deb PROPERTIES LABELS deb RESOURCE_LOCK dpkg
    SKIP_REGULAR_EXPRESSION "installing a .deb needs root")

# Two builds of the game from scratch: a few minutes, on both cores, so CTest gives it
# the two job slots it uses rather than running a timing-sensitive test beside it.
add_executable(test_packaging_release
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/release_tests.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_game.cpp)
target_compile_options(test_packaging_release PRIVATE -Wall -Wextra)
target_link_libraries(test_packaging_release PRIVATE ostravel_test_support GTest::gtest_main)
add_test(NAME packaging/release COMMAND $<TARGET_FILE:test_packaging_release>)
# The sanitized run leaves it out (label sanitizer_slow): the two builds are Release
# builds of their own whatever tree runs the test, so it would only repeat them. Outside
# a git checkout there is no commit to build, and CTest reports it skipped.
set_tests_properties(packaging/release PROPERTIES LABELS "deb;sanitizer_slow" TIMEOUT 1800 PROCESSORS 2
    ENVIRONMENT "${OSTRAVEL_PACKAGING_TEST_ENV}"
    SKIP_REGULAR_EXPRESSION "is not a git checkout, so there is no commit to build")

add_test(NAME packaging/format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format.sh)
set_tests_properties(packaging/format PROPERTIES LABELS format TIMEOUT 300)

# The check itself, on a throw-away tree: it catches a bad layout and --fix repairs it.
add_test(NAME packaging/check_format_script
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check_format_script.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(packaging/check_format_script PROPERTIES LABELS unit TIMEOUT 60)
