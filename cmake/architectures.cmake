# Reads cmake/architectures.txt, the table of architectures.

set(DIGEST_ARCHITECTURE_COLUMNS
    debian triplet multiarch processor qemu bits libraries fortify release loader packages)

# digest_architecture(ARCH PREFIX): sets PREFIX_<COLUMN> (PREFIX_TRIPLET,
# PREFIX_QEMU...) to ARCH's row; a fatal error when there is none.
function(digest_architecture arch prefix)
  file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures.txt" rows REGEX "^[a-z]")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(GET fields 0 name)
    if(NOT name STREQUAL arch)
      continue()
    endif()
    foreach(column IN LISTS DIGEST_ARCHITECTURE_COLUMNS)
      list(POP_FRONT fields value)
      string(TOUPPER "${column}" column)
      set(${prefix}_${column} "${value}" PARENT_SCOPE)
    endforeach()
    return()
  endforeach()
  message(FATAL_ERROR "no architecture ${arch} in cmake/architectures.txt")
endfunction()

# digest_architectures_where(VARIABLE COLUMN VALUE): the Debian names of the
# architectures whose COLUMN is VALUE, as a list.
function(digest_architectures_where variable column value)
  file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures.txt" rows REGEX "^[a-z]")
  list(FIND DIGEST_ARCHITECTURE_COLUMNS ${column} index)
  set(names "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(GET fields ${index} field)
    if(field STREQUAL value)
      list(GET fields 0 name)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${variable} "${names}" PARENT_SCOPE)
endfunction()
