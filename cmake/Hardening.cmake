# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening and the same bytes from every build.
#
# The flags are those that `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags`
# gives on Debian 12, written out so that a build without dpkg gets them too: a strong
# stack protector, fortified libc calls, format strings checked, a position-independent
# executable, and the relocations made read-only before main() runs (full RELRO with
# BIND_NOW). Stack clash protection and control-flow protection, which Debian's later
# dpkg adds to the list and hardening-check asks about, come where the compiler has
# them (the second is for x86 only). _FORTIFY_SOURCE needs the optimiser, so a Debug build goes without; the
# sanitized build keeps its own instrumentation and is not given these.
#
# The compiler writes the source and build folders into debug information and into
# __FILE__; mapping them to fixed names keeps two builds of one commit in two folders
# byte-identical (the linker's build id is a hash over all of it, and is kept in the
# stripped executable too).
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(optimised $<NOT:$<CONFIG:Debug>>)
add_compile_options(
    "$<${optimised}:-fstack-protector-strong>"
    "$<$<AND:${optimised},$<COMPILE_LANGUAGE:C,CXX>>:-Wformat;-Werror=format-security;-Wdate-time;-D_FORTIFY_SOURCE=2>")
add_link_options("$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "OSTRAVEL_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
        add_compile_options("$<${optimised}:${flag}>")
    endif()
endforeach()

# The later map wins where both match, which matters when the build folder is inside
# the source tree (build/ in a checkout). A Debug build keeps the real paths, so that a
# debugger finds the sources from anywhere.
add_compile_options(
    "$<${optimised}:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>"
    "$<${optimised}:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
