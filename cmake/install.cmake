# Installation: the executable with the nine tool names beside it as hard
# links, bin/digest, the man pages, the shells' completion and the README.
# The Debian package (scripts/package.sh) is made from these same rules.
#
# In bin/ the tool names would come before the system's own md5sum and its
# kin on PATH, and every script that relies on those would change behaviour.
# So by default the executable and its names go to lib/digest/bin (their
# man pages to lib/digest/man/man1), which those who want them put first on
# PATH, and bin/digest is a symbolic link to the executable: Linux resolves
# it, so it selects no tool.
option(DIGEST_TOOLS_IN_BINDIR
       "Install the nine tool names into bin/, ahead of other programs of the same names" OFF)
if(DIGEST_TOOLS_IN_BINDIR)
  set(DIGEST_TOOL_DIR "${CMAKE_INSTALL_BINDIR}")
  set(DIGEST_TOOL_MAN_DIR "${CMAKE_INSTALL_MANDIR}/man1")
else()
  set(DIGEST_TOOL_DIR "lib/digest/bin")
  set(DIGEST_TOOL_MAN_DIR "lib/digest/man/man1")
endif()
# Where this tree installs what, under the prefix, for scripts and tests.
file(CONFIGURE OUTPUT install-dirs.txt @ONLY CONTENT "\
tool_dir=@DIGEST_TOOL_DIR@
bin_dir=@CMAKE_INSTALL_BINDIR@
")

# Where each shell looks for completions: bash-completion's directory, ours
# for the bash lines of a user's ~/.bashrc, Debian's zsh's and fish's
# directories for packages.
set(DIGEST_BASH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
set(DIGEST_BASH_SETUP_DIR "${CMAKE_INSTALL_DATADIR}/digest")
set(DIGEST_ZSH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions")
set(DIGEST_FISH_COMPLETION_DIR "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d")

# The bash completion finds the installed program from where it is itself.
file(RELATIVE_PATH COMPLETION_TO_BINDIR ${CMAKE_INSTALL_PREFIX}/${DIGEST_BASH_COMPLETION_DIR}
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
configure_file(completion/digest.in ${CMAKE_CURRENT_BINARY_DIR}/completion/digest @ONLY)

# The man page (compressed, as Debian requires; man reads it either way) and
# the completion files that tell a user how to load them, written at install
# time for the prefix installed into (see the script).
find_program(GZIP gzip REQUIRED)
if(DIGEST_TOOLS_IN_BINDIR)
  set(DIGEST_TOOLS_IN_BINDIR_NUMBER 1)
else()
  set(DIGEST_TOOLS_IN_BINDIR_NUMBER 0)
endif()
configure_file(cmake/install_documents.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/install_documents.cmake
               @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/install_documents.cmake COMPONENT runtime)

# The executable, between the two steps of the tool links (see the script).
configure_file(cmake/tool_links.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/tool_links.cmake @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/tool_links.cmake COMPONENT runtime)
install(CODE "digest_remove_earlier_links()" COMPONENT runtime)
install(TARGETS digest RUNTIME DESTINATION ${DIGEST_TOOL_DIR} COMPONENT runtime)
install(CODE "digest_write_documents()" COMPONENT runtime)
install(CODE "digest_make_links()" COMPONENT runtime)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/completion/digest COMPONENT runtime
        DESTINATION ${DIGEST_BASH_COMPLETION_DIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
# The Debian package carries the license in its copyright file instead.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license)
