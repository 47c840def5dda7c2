# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every executable of the project opens the X display through the retrying XOpenDisplay
# of src/platform/x_display_retry.cpp (why and how: see that file). The definition has to
# be in each executable itself: inside a static library the linker would leave it out,
# and only a symbol in the executable's dynamic symbol table is found by the calls that
# SFML and the other shared libraries make.
#
# ostravel_retry_x_display_everywhere(), called once at the end of the top-level
# CMakeLists.txt, walks every directory of the build and adds the file's object and the
# export to each executable target there, so no program (a new tool or test included) can
# be left without it. It returns in OUT_VAR the executables it changed.
add_library(ostravel_x_display_retry OBJECT ${CMAKE_SOURCE_DIR}/src/platform/x_display_retry.cpp)
target_include_directories(ostravel_x_display_retry PRIVATE ${X11_INCLUDE_DIR})
target_compile_options(ostravel_x_display_retry PRIVATE -Wall -Wextra)

function(ostravel_collect_executables dir out_var)
    set(found)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        ostravel_collect_executables(${subdir} below)
        list(APPEND found ${below})
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(ostravel_retry_x_display_everywhere out_var)
    ostravel_collect_executables(${CMAKE_SOURCE_DIR} executables)
    foreach(target ${executables})
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:ostravel_x_display_retry>)
        target_link_options(${target} PRIVATE LINKER:--export-dynamic-symbol=XOpenDisplay)
    endforeach()
    set(${out_var} ${executables} PARENT_SCOPE)
endfunction()
