# Installation: the executable with the nine tool names beside it as hard
# links, bin/digest, the man pages, the shells' completion (adapters and the
# engine they run) and the README.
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
  set(tool_dir "${CMAKE_INSTALL_BINDIR}")
  set(tool_manpath "${CMAKE_INSTALL_MANDIR}")
else()
  set(tool_dir "lib/digest/bin")
  set(tool_manpath "lib/digest/man")
endif()

# Where this install puts what, under the prefix: the one list that the
# install rules, the documents written for an install (the man page and the
# completion files name these places), the scripts and the tests read, the
# last two from install-paths.txt in the build tree ("key=path" lines).
# Where each shell looks for completions: bash-completion's directory, ours
# for the bash lines of a user's ~/.bashrc, Debian's zsh's and fish's
# directories for packages.
set(DIGEST_INSTALL_PATHS
  "tool_dir=${tool_dir}"
  "executable=${tool_dir}/digest"
  "tool_manpath=${tool_manpath}"
  "bin_dir=${CMAKE_INSTALL_BINDIR}"
  "command=${CMAKE_INSTALL_BINDIR}/digest"
  "manpath=${CMAKE_INSTALL_MANDIR}"
  "man_page=${CMAKE_INSTALL_MANDIR}/man1/digest.1.gz"
  "bash_completion=${CMAKE_INSTALL_DATADIR}/bash-completion/completions/digest"
  "bash_setup=${CMAKE_INSTALL_DATADIR}/digest/completion.bash"
  "zsh_completion_dir=${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions"
  "fish_completion_dir=${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d"
  "doc_dir=${CMAKE_INSTALL_DOCDIR}"
  "engine=${CMAKE_INSTALL_LIBEXECDIR}/digest/digest-complete"
  "uninstall=${CMAKE_INSTALL_DATADIR}/digest/uninstall.sh"
  "record=${CMAKE_INSTALL_DATADIR}/digest/installed.txt"
)
set(install_paths "")
foreach(entry IN LISTS DIGEST_INSTALL_PATHS)
  string(APPEND install_paths "${entry}\n")
  # The same in this file as install_<key>.
  string(REGEX MATCH "^[^=]*" key "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" install_${key} "${entry}")
endforeach()
file(CONFIGURE OUTPUT install-paths.txt CONTENT "${install_paths}" @ONLY)

# What an install makes is recorded, for `sh PREFIX/share/digest/uninstall.sh`
# to undo (cmake/install_record.cmake.in): the directories it will make are
# noted first. A component of its own: the Debian package leaves it out,
# dpkg being what removes a package.
set(DIGEST_INSTALL_DIRECTORIES "")
foreach(key IN ITEMS tool_dir bin_dir doc_dir)
  list(APPEND DIGEST_INSTALL_DIRECTORIES "${install_${key}}")
endforeach()
foreach(directory IN ITEMS "${install_tool_manpath}/man1" "${install_manpath}/man1"
                           "${install_zsh_completion_dir}" "${install_fish_completion_dir}")
  list(APPEND DIGEST_INSTALL_DIRECTORIES "${directory}")
endforeach()
foreach(key IN ITEMS bash_completion bash_setup engine)
  get_filename_component(directory "${install_${key}}" DIRECTORY)
  list(APPEND DIGEST_INSTALL_DIRECTORIES "${directory}")
endforeach()
list(REMOVE_DUPLICATES DIGEST_INSTALL_DIRECTORIES)
string(REPLACE ";" " " DIGEST_INSTALL_DIRECTORIES "${DIGEST_INSTALL_DIRECTORIES}")
configure_file(cmake/install_record.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/install_record.cmake
               @ONLY)
install(SCRIPT ${CMAKE_CURRENT_BINARY_DIR}/install_record.cmake COMPONENT uninstall)
install(CODE "digest_note_new_directories()" COMPONENT uninstall)
get_filename_component(uninstall_dir "${install_uninstall}" DIRECTORY)
file(RELATIVE_PATH DIGEST_UP_TO_PREFIX "/prefix/${uninstall_dir}" "/prefix")
set(DIGEST_SH_UNINSTALL "PREFIX/${install_uninstall}")
configure_file(cmake/uninstall.sh.in ${CMAKE_CURRENT_BINARY_DIR}/uninstall.sh @ONLY)

# The man page (compressed, as Debian requires; man reads it either way) and
# the completion files, which tell a user how to load them, written at
# install time for the prefix installed into (see the script).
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
install(TARGETS digest RUNTIME DESTINATION ${install_tool_dir} COMPONENT runtime)
install(CODE "digest_write_documents()" COMPONENT runtime)
install(CODE "digest_make_links()" COMPONENT runtime)

# The completion engine, off PATH, where the adapters are told it is.
get_filename_component(engine_dir "${install_engine}" DIRECTORY)
install(TARGETS digest_complete RUNTIME DESTINATION ${engine_dir} COMPONENT runtime)
install(CODE "digest_strip_notes(\"\${digest_root}/${install_engine}\")" COMPONENT runtime)

install(FILES README.md DESTINATION ${install_doc_dir} COMPONENT runtime)
# The Debian package carries the license in its copyright file instead.
install(FILES LICENSE DESTINATION ${install_doc_dir} COMPONENT license)
