# Installation: bin/digest, its man page, the shell completion, the README,
# and the nine tool names as hard links to the executable.
#
# In bin/ the tool names would come before the system's own md5sum and its
# kin on PATH, and every script that relies on those would change behaviour.
# So by default they go to lib/digest/bin (their man pages to
# lib/digest/man/man1), which those who want them put first on PATH.
option(DIGEST_TOOLS_IN_BINDIR
       "Install the nine tool names into bin/, ahead of other programs of the same names" OFF)
if(DIGEST_TOOLS_IN_BINDIR)
  set(DIGEST_TOOL_DIR "${CMAKE_INSTALL_BINDIR}")
  set(DIGEST_TOOL_MAN_DIR "${CMAKE_INSTALL_MANDIR}/man1")
else()
  set(DIGEST_TOOL_DIR "lib/digest/bin")
  set(DIGEST_TOOL_MAN_DIR "lib/digest/man/man1")
endif()

# The man page, compressed (as Debian requires; man reads it either way).
find_program(GZIP gzip REQUIRED)
set(man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
add_custom_command(OUTPUT ${man_dir}/digest.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/digest.1 ${man_dir}/digest.1
  COMMAND ${GZIP} -9nf ${man_dir}/digest.1
  DEPENDS doc/digest.1 VERBATIM)
add_custom_target(man_page ALL DEPENDS ${man_dir}/digest.1.gz)

# The completion finds the installed program from where it is itself.
file(RELATIVE_PATH COMPLETION_TO_BINDIR
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/bash-completion/completions
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
configure_file(completion/digest.in ${CMAKE_CURRENT_BINARY_DIR}/completion/digest @ONLY)
configure_file(cmake/install_tool_links.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/install_tool_links.cmake @ONLY)

install(TARGETS digest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${man_dir}/digest.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/completion/digest COMPONENT runtime
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES completion/tool-names.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/digest
        RENAME completion.bash COMPONENT runtime)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
# The package carries the license in its copyright file instead.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/install_tool_links.cmake COMPONENT tool_links)
