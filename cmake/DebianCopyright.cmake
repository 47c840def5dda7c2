# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the package's copyright file, in Debian's machine-readable format, from the
# project's licensing data, so that the two never disagree:
#   cmake -DSOURCE_DIR=<checkout> -DOUTPUT=<file> -P DebianCopyright.cmake
# Every file that states no licence of its own is listed in .reuse/dep5; every other
# one carries the code's licence in its header, which the first paragraph here says.
# The licences Debian ships in /usr/share/common-licenses are named there; the text of
# every other one is copied from LICENSES/.
set(dep5 ${SOURCE_DIR}/.reuse/dep5)
file(READ ${dep5} data)
string(REPLACE "\r" "" data "${data}")

# The paragraphs after the header, one per set of files.
string(FIND "${data}" "\n\nFiles:" first_files)
if(first_files EQUAL -1)
    message(FATAL_ERROR "${dep5} lists no files")
endif()
math(EXPR first_files "${first_files} + 2")
string(SUBSTRING "${data}" ${first_files} -1 file_paragraphs)
string(STRIP "${file_paragraphs}" file_paragraphs)

set(code_licence GPL-3.0-or-later)
set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Ostravel
Comment:
 Every source, script and build file states its licence in its first lines;
 the paragraphs after the first give the licence of the other files.

Files: *
Copyright: 2026 The Ostravel developers
License: ${code_licence}

${file_paragraphs}
")

# Each licence named, in order of first use.
string(REGEX MATCHALL "\nLicense: [^\n]+" named "\n${text}")
set(licences)
foreach(line IN LISTS named)
    string(REGEX REPLACE "^\nLicense: " "" licence "${line}")
    string(STRIP "${licence}" licence)
    list(APPEND licences ${licence})
endforeach()
list(REMOVE_DUPLICATES licences)

set(common_GPL-3.0-or-later GPL-3)
set(notice_GPL-3.0-or-later " This program is free software: you can redistribute it and/or modify
 it under the terms of the GNU General Public License as published by
 the Free Software Foundation, either version 3 of the License, or
 (at your option) any later version.
 .
 This program is distributed in the hope that it will be useful,
 but WITHOUT ANY WARRANTY; without even the implied warranty of
 MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
 GNU General Public License for more details.
 .
")
set(common_CC0-1.0 CC0-1.0)
set(notice_CC0-1.0 " To the extent possible under law, the authors have waived all copyright
 and related or neighboring rights to these files.
 .
")

foreach(licence IN LISTS licences)
    set(licence_file ${SOURCE_DIR}/LICENSES/${licence}.txt)
    if(NOT EXISTS ${licence_file})
        message(FATAL_ERROR "${dep5} names ${licence}, whose text is not in LICENSES/")
    endif()
    string(APPEND text "\nLicense: ${licence}\n")
    if(DEFINED common_${licence})
        string(APPEND text "${notice_${licence}} On Debian systems, the complete text of this licence can be found in\n"
                           " \"/usr/share/common-licenses/${common_${licence}}\".\n")
    else()
        # A field's continuation lines start with a space; an empty line is " .".
        file(READ ${licence_file} body)
        string(REPLACE "\r" "" body "${body}")
        string(REGEX REPLACE "[ \t]+\n" "\n" body "${body}")
        string(STRIP "${body}" body)
        string(REPLACE "\n" "\n " body " ${body}")
        string(REGEX REPLACE "\n \n" "\n .\n" body "${body}")
        string(REGEX REPLACE "\n \n" "\n .\n" body "${body}")
        string(APPEND text "${body}\n")
    endif()
endforeach()

file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
