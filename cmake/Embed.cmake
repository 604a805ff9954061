# m2200_embed(<target> <symbol> <file>)
#
# Compiles <file> into <target> as
#   extern const unsigned char <symbol>[];  extern const unsigned long <symbol>_size;
# The bytes are converted at build time, so the repository keeps the real
# file and the sources never hold pasted byte arrays. The array carries one
# extra 0 byte after the data so text files can be used as C strings.
set(M2200_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(m2200_embed target symbol file)
  get_filename_component(file ${file} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${M2200_EMBED_SCRIPT}
    DEPENDS ${file} ${M2200_EMBED_SCRIPT}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
