# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on each package it has made (CPACK_POST_BUILD_SCRIPTS).
#
# A .deb is an ar archive of three members. CPack gives each member the permissions of
# the temporary file it packed it from, which follow the umask of whoever runs cpack;
# for the same bytes from every build they are set here to 100644, the mode Debian's
# own dpkg-deb writes. The ar headers are text at fixed places, so only their eight
# bytes of mode are overwritten, in place.
set(mode "100644  ")
set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_file} "${mode}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} size)
    file(READ ${package} magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    set(offset 8)
    while(offset LESS size)
        file(READ ${package} header OFFSET ${offset} LIMIT 60)
        string(LENGTH "${header}" length)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT length EQUAL 60 OR NOT header MATCHES "`\n$" OR NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
        endif()
        string(SUBSTRING "${header}" 40 8 member_mode)
        if(NOT member_mode STREQUAL mode)
            math(EXPR at "${offset} + 40")
            execute_process(COMMAND dd of=${package} bs=1 seek=${at} count=8 conv=notrunc status=none
                            INPUT_FILE ${mode_file} RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "Could not set the mode of a member of ${package}")
            endif()
        endif()
        # Members start at even offsets.
        math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
file(REMOVE ${mode_file})
