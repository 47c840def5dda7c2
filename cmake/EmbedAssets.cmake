# SPDX-FileCopyrightText: 2026 The Ostravel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the resource script (lines of the form `ID RCDATA "relative/path"`) and writes
#   embedded_assets.S    one .incbin per asset between a start and an end symbol
#   embedded_table.cpp   the id -> bytes table that the game looks resources up in
# The assembler object depends on every listed file, so an edited asset rebuilds it.
function(ostravel_embed_assets manifest out_dir)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
    get_filename_component(asset_dir ${manifest} DIRECTORY)
    file(STRINGS ${manifest} lines)
    # An executable is marked as built for control-flow protection only when every
    # object in it is; with -fcf-protection, GCC's cet.h adds that mark to this one,
    # which holds data alone.
    set(asm "/* Generated from ${manifest}; do not edit. */\n#ifdef __CET__\n#include <cet.h>\n#endif\n\t.section .rodata.ostravel_assets,\"a\"\n")
    set(table "// Generated from ${manifest}; do not edit.\n#include \"platform/embedded_resources.h\"\n\nextern \"C\" {\n")
    set(entries "")
    set(deps "")
    set(seen_ids "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*(//|#|$)")
            continue()
        endif()
        if(NOT line MATCHES "^[ \t]*([0-9]+)[ \t]+RCDATA[ \t]+\"([^\"]+)\"[ \t]*$")
            message(FATAL_ERROR "${manifest}: cannot read line: ${line}")
        endif()
        set(id ${CMAKE_MATCH_1})
        set(path ${asset_dir}/${CMAKE_MATCH_2})
        if(id IN_LIST seen_ids)
            message(FATAL_ERROR "${manifest}: id ${id} is listed twice")
        endif()
        list(APPEND seen_ids ${id})
        if(NOT EXISTS ${path})
            message(FATAL_ERROR "${manifest}: asset ${id} names a missing file: ${path}")
        endif()
        list(APPEND deps ${path})
        string(APPEND asm "\t.balign 16\n\t.globl ostravel_asset_${id}_begin\nostravel_asset_${id}_begin:\n\t.incbin \"${path}\"\n\t.globl ostravel_asset_${id}_end\nostravel_asset_${id}_end:\n")
        string(APPEND table "extern const unsigned char ostravel_asset_${id}_begin[];\nextern const unsigned char ostravel_asset_${id}_end[];\n")
        string(APPEND entries "    {${id}, ostravel_asset_${id}_begin, ostravel_asset_${id}_end},\n")
    endforeach()
    string(APPEND asm "\t.section .note.GNU-stack,\"\",@progbits\n")
    string(APPEND table "}\n\nnamespace Torv {\n\nconst EmbeddedAsset kEmbeddedAssets[] = {\n${entries}};\nconst std::size_t kEmbeddedAssetCount = sizeof(kEmbeddedAssets) / sizeof(kEmbeddedAssets[0]);\n\n} // namespace Torv\n")
    file(MAKE_DIRECTORY ${out_dir})
    file(CONFIGURE OUTPUT ${out_dir}/embedded_assets.S CONTENT "${asm}" @ONLY)
    file(CONFIGURE OUTPUT ${out_dir}/embedded_table.cpp CONTENT "${table}" @ONLY)
    set_source_files_properties(${out_dir}/embedded_assets.S PROPERTIES OBJECT_DEPENDS "${deps}")
    set(OSTRAVEL_EMBED_SOURCES ${out_dir}/embedded_assets.S ${out_dir}/embedded_table.cpp PARENT_SCOPE)
endfunction()
