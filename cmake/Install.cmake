# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules and the Debian package.
#
#   cmake --install build --prefix ~/.local     the game for one user
#   cmake --install build                       the game for everyone (/usr/local)
#   (cd build && cpack -G DEB)                  ostravel_<version>_<arch>.deb installing into /usr
#
# The executable carries every asset, so besides it only what the desktop needs is
# installed: the menu entry, the software-centre description, the icons, the manual
# page, the copyright and licences, and the changelog. CMake installs the game into
# <prefix>/bin, where a user's PATH looks; the package puts it in /usr/games, where
# Debian keeps its games (cmake/DebianLayout.cmake).
include(GNUInstallDirs)

# Installing and packaging take what the last build made instead of building the whole
# tree first: cpack, run from a test, must not relink programs that other tests run.
# Build before installing (README).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(OSTRAVEL_APP_ID io.github.ostravel.Ostravel)
set(OSTRAVEL_PACKAGE_NAME ostravel)

# Debian and most distributions name the documentation directory after the package,
# which is lower case; keep a directory the user chose.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${OSTRAVEL_PACKAGE_NAME})
endif()

# The folders the install makes are open to read whatever the umask of whoever builds,
# so that the package does not change with it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(OSTRAVEL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(OSTRAVEL_ICON_SIZES 16 24 32 48 64 128 256)

install(TARGETS ostravel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${OSTRAVEL_PACKAGING_DIR}/${OSTRAVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${OSTRAVEL_PACKAGING_DIR}/${OSTRAVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn by tools/ like every other asset. A size that is missing only
# leaves a hole in the theme (the desktop scales another one), so it does not stop the install.
foreach(size ${OSTRAVEL_ICON_SIZES})
    set(icon ${CMAKE_SOURCE_DIR}/assets/icons/hicolor/${size}x${size}/apps/${OSTRAVEL_APP_ID}.png)
    if(NOT EXISTS ${icon})
        message(WARNING "The ${size}x${size} application icon is missing: ${icon}")
    endif()
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps OPTIONAL)
endforeach()

# The manual page and the changelog are installed compressed, as man-db and Debian
# expect. -n keeps the timestamp out of the archive so the package is the same from
# build to build.
find_program(OSTRAVEL_GZIP gzip REQUIRED)
set(OSTRAVEL_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/ostravel.6.gz)
set(OSTRAVEL_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(OSTRAVEL_COPYRIGHT ${CMAKE_BINARY_DIR}/packaging/copyright)
foreach(page ostravel.6 changelog)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND ${OSTRAVEL_GZIP} -9 -n -c ${OSTRAVEL_PACKAGING_DIR}/${page} > ${CMAKE_BINARY_DIR}/packaging/${page}.gz
        DEPENDS ${OSTRAVEL_PACKAGING_DIR}/${page}
        COMMENT "Compressing ${page}"
        VERBATIM)
endforeach()
# The copyright file in Debian's format, made from the licensing data of the checkout.
file(GLOB OSTRAVEL_LICENCE_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSES/*)
add_custom_command(OUTPUT ${OSTRAVEL_COPYRIGHT}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${OSTRAVEL_COPYRIGHT}
            -P ${CMAKE_SOURCE_DIR}/cmake/DebianCopyright.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/.reuse/dep5 ${OSTRAVEL_LICENCE_TEXTS} ${CMAKE_SOURCE_DIR}/cmake/DebianCopyright.cmake
    COMMENT "Writing the copyright file"
    VERBATIM)
# One target for the installed documents; the older name is what the tests depend on.
add_custom_target(ostravel_man_page ALL DEPENDS ${OSTRAVEL_MAN_PAGE} ${OSTRAVEL_CHANGELOG} ${OSTRAVEL_COPYRIGHT})
# Whoever builds only the game (scripts/play.sh does) can still install it.
add_dependencies(ostravel ostravel_man_page)
install(FILES ${OSTRAVEL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${OSTRAVEL_COPYRIGHT} ${OSTRAVEL_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The credits say where each asset comes from; the font's licence must travel with
# the font, which is inside the executable. The licence files are found by name so
# that a font added beside the first one brings its licence along.
file(GLOB OSTRAVEL_FONT_LICENCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/assets/fonts/*LICEN[CS]E*
    ${CMAKE_SOURCE_DIR}/assets/fonts/*[Ll]icen[cs]e*
    ${CMAKE_SOURCE_DIR}/assets/fonts/OFL*)
list(REMOVE_DUPLICATES OSTRAVEL_FONT_LICENCES)
if(NOT OSTRAVEL_FONT_LICENCES)
    message(WARNING "No font licence found in ${CMAKE_SOURCE_DIR}/assets/fonts")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/assets/CREDITS ${OSTRAVEL_FONT_LICENCES}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# --- The Debian package -------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${OSTRAVEL_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The Ostravel developers")
set(CPACK_PACKAGE_CONTACT "The Ostravel developers <ostravel@invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "action game: an alchemist against demons with fire, water and stone")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer an alchemist through a generated world of ground, water and fire.
Demons crawl towards you; three spells turn the ground in front of you into
fire, water or stone, and a demon dies only in the element that harms its
kind. Collect every key and step on an exit box to win.")
# The package installs where Debian puts its own software, whatever prefix the build used.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian's layout (the game in /usr/games, lintian's overrides) and the same bytes from
# every build (the time of the last commit in every timestamp, one mode for the
# archive's members whatever the umask): see these three files.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianArchive.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/DebianPackage.cmake)
set(CPACK_OSTRAVEL_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_OSTRAVEL_STRIP ${CMAKE_STRIP})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the executable links and names the packages that
# ship them (libsfml-graphics2.5, FFmpeg's libavcodec59 and the rest) at the versions this machine builds
# against. Without it the SFML runtime packages are listed by hand.
find_program(OSTRAVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(OSTRAVEL_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps not found (package dpkg-dev): the .deb lists its dependencies by hand")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libsfml-graphics2.5, libsfml-window2.5, libsfml-audio2.5, libsfml-system2.5, libinih1, libx11-6, "
        "libavcodec59, libavformat59, libswscale6, libswresample4, libavutil57, libstdc++6, libc6")
endif()
include(CPack)
