# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE).
#
# The same commit must give the same package, byte for byte. CPack stamps every file
# and archive member with SOURCE_DATE_EPOCH when it is set; unless the caller chose
# one, it is the time of the last commit, or, outside a git checkout, the date of the
# newest changelog entry (as Debian's own tools take it).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${CPACK_OSTRAVEL_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        file(STRINGS ${CPACK_OSTRAVEL_SOURCE_DIR}/packaging/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
        execute_process(COMMAND date -u -d "${date}" +%s
            OUTPUT_VARIABLE epoch RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
            message(FATAL_ERROR "No time for the package's files: not a git checkout, and no date in packaging/changelog")
        endif()
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
