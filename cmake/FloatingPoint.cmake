# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's floats mean the same on every machine, so that a run recorded on one
# replays on another and passes its checks (README.md, "Which runs replay where").
#
# GCC contracts a*b+c into one fused multiply-add where the target has one (arm64,
# ppc64el, s390x; x86-64 only when told to use FMA), and a fused multiply-add rounds
# once where the two operations round twice: the demons' squared distances, for one,
# would come out a bit different there. -ffp-contract=off rounds every operation as
# the source writes it, on every architecture. Flags that let the compiler reorder or
# approximate float arithmetic (-ffast-math and its parts, -Ofast) are refused outright.
add_compile_options(-ffp-contract=off)

foreach(flags_variable CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
    string(TOUPPER "${flags_variable}" flags_variable)
    foreach(flag -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math
                 -ffp-contract=fast -ffp-contract=on)
        string(FIND " ${${flags_variable}} " " ${flag} " found)
        if(NOT found EQUAL -1)
            message(FATAL_ERROR "${flags_variable} holds ${flag}: the game's floats would differ between machines, "
                                "and recorded runs would not replay")
        endif()
    endforeach()
endforeach()
