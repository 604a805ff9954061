# qg_add_document(<target> <symbol> <source file>)
#
# Compiles a help source (format in tools/qgc/README.md) with qgc, checks the
# result with qgcheck and compiles the document into <target> as
#   extern const unsigned char <symbol>[];  extern const unsigned long <symbol>_size;
# A source or image that fails either step fails the build. The images the
# source names are tracked through the compiler's dependency file.
include_guard(GLOBAL)

function(qg_add_document target symbol source)
  get_filename_component(source ${source} ABSOLUTE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/qgdoc)
  set(out ${dir}/${symbol}.qg)
  file(MAKE_DIRECTORY ${dir})
  # The document is written under a temporary name and renamed only once it
  # has passed the check, so a bad one is never taken as up to date.
  add_custom_command(
    OUTPUT ${out}
    COMMAND qgc -o ${out}.tmp -d ${out}.d -t ${out} ${source}
    COMMAND qgcheck ${out}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.tmp ${out}
    DEPENDS qgc qgcheck ${source}
    DEPFILE ${out}.d
    COMMENT "Compiling help document ${symbol}"
    VERBATIM)
  m2200_embed(${target} ${symbol} ${out})
endfunction()
