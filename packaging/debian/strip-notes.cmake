# Run by CPack on the staged files, after CPACK_STRIP_FILES: what Debian's
# dh_strip removes besides the symbols, the compilers' and linker's
# .comment and .note sections, from the programs and modules.
find_program(strip NAMES strip REQUIRED)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(file MATCHES "/bin/[^/]+$" OR file MATCHES "\\.so$")
    execute_process(COMMAND ${strip} --remove-section=.comment --remove-section=.note ${file}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip ${file} failed")
    endif()
  endif()
endforeach()
