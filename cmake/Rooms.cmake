# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The rooms of src/: each is a static library, ostravel_<room>, built from its folders
# and linked to the rooms it may use (CONTRIBUTING.md, "Where things are").
#
# A room's sources see only the headers of its own folders and of the rooms it may
# use, directly or through another: their one include folder, build/rooms/<room>/,
# holds a link to each of those folders and nothing else. An #include that runs the
# wrong way ("shell/..." from src/game/) therefore fails to compile, whatever the
# linker would have said. Programs and tests see every room.

# ostravel_room(NAME FOLDERS folder... [USES room...] [LINKS library...])
function(ostravel_room name)
    cmake_parse_arguments(room "" "" "FOLDERS;USES;LINKS" ${ARGN})
    set(sources)
    foreach(folder ${room_FOLDERS})
        file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
        list(APPEND sources ${folder_sources})
    endforeach()
    # The entry and the retrying XOpenDisplay go into each executable, never into a
    # library (see cmake/XDisplayRetry.cmake).
    list(FILTER sources EXCLUDE REGEX "/src/(shell/main|platform/x_display_retry)\\.cpp$")
    add_library(ostravel_${name} STATIC ${sources})
    target_compile_options(ostravel_${name} PRIVATE -Wall -Wextra)

    set(visible ${room_FOLDERS})
    set(used_targets)
    foreach(used ${room_USES})
        if(NOT TARGET ostravel_${used})
            message(FATAL_ERROR "room ${name} uses ${used}, which is not defined before it")
        endif()
        get_property(used_visible GLOBAL PROPERTY OSTRAVEL_ROOM_SEES_${used})
        list(APPEND visible ${used_visible})
        list(APPEND used_targets ostravel_${used})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    list(SORT visible)
    set_property(GLOBAL PROPERTY OSTRAVEL_ROOM_SEES_${name} ${visible})
    # For tests/house: every room as NAME=FOLDER,FOLDER.
    string(REPLACE ";" "," own "${room_FOLDERS}")
    set_property(GLOBAL APPEND PROPERTY OSTRAVEL_ROOMS "${name}=${own}")

    # Links are made anew at every configure; a stale one (a use since dropped) goes.
    set(root ${CMAKE_BINARY_DIR}/rooms/${name})
    file(MAKE_DIRECTORY ${root})
    file(GLOB_RECURSE old_links LIST_DIRECTORIES true ${root}/*)
    foreach(link ${old_links})
        if(IS_SYMLINK ${link})
            file(REMOVE ${link})
        endif()
    endforeach()
    foreach(folder ${visible})
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(ostravel_${name} PRIVATE ${root})
    target_link_libraries(ostravel_${name} PUBLIC ${used_targets} ${room_LINKS})
endfunction()
