# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the files it has installed, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): what a Debian package has that `cmake --install` does not.
#
# Debian keeps games in /usr/games, which its default PATH includes, rather than in
# /usr/bin; the menu entry names the program by that path, so that it starts the game
# whatever PATH the desktop session has. The override file says why lintian's
# remaining complaints are deliberate.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(source_dir ${CPACK_OSTRAVEL_SOURCE_DIR})

if(NOT EXISTS ${root}/bin/ostravel)
    message(FATAL_ERROR "The game is not in the package's files: ${root}/bin/ostravel")
endif()
set(folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(MAKE_DIRECTORY ${root}/games)
file(CHMOD ${root}/games DIRECTORY_PERMISSIONS ${folder_permissions})
file(RENAME ${root}/bin/ostravel ${root}/games/ostravel)
file(GLOB left_in_bin ${root}/bin/*)
if(left_in_bin)
    message(FATAL_ERROR "Only the game belongs in the package's executables; found also ${left_in_bin}")
endif()
file(REMOVE_RECURSE ${root}/bin)

file(GLOB desktop_entries ${root}/share/applications/*.desktop)
foreach(entry IN LISTS desktop_entries)
    file(READ ${entry} text)
    string(REGEX REPLACE "\nExec=ostravel( |\n)" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/ostravel\\1" changed "${text}")
    if(changed STREQUAL text)
        message(FATAL_ERROR "${entry} does not start the game as Exec=ostravel")
    endif()
    file(WRITE ${entry} "${changed}")
endforeach()

# Debian strips what a program does not need to run, the compiler's name and version
# included (as dh_strip does).
execute_process(COMMAND ${CPACK_OSTRAVEL_STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/games/ostravel RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_OSTRAVEL_STRIP} could not strip the game")
endif()

# file(COPY_FILE), unlike file(INSTALL), does not add the DESTDIR that cpack sets.
set(overrides ${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(CHMOD ${root}/share/lintian ${root}/share/lintian/overrides DIRECTORY_PERMISSIONS ${folder_permissions})
file(COPY_FILE ${source_dir}/packaging/lintian-overrides ${overrides})
file(CHMOD ${overrides} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
