# The Debian package (scripts/package.sh builds it). It installs
# /usr/bin/digest with its man page, completion and documents; its install
# script makes the nine tool names in /usr/lib/digest/bin, as hard links,
# where the archive would hold nine copies of the executable, and out of the
# way of /usr/bin/md5sum and its kin, which belong to another package.
set(DIGEST_MAINTAINER "digest maintainers <${DIGEST_EMAIL}>" CACHE STRING
    "Maintainer of the Debian package: a name and an e-mail address")

set(PKG_BINARY "/usr/${CMAKE_INSTALL_BINDIR}/digest")
set(PKG_TOOL_DIR "/usr/lib/digest/bin")
set(PKG_MAN_DIR "/usr/lib/digest/man/man1")
file(RELATIVE_PATH PKG_MAN_TARGET "${PKG_MAN_DIR}" "/usr/${CMAKE_INSTALL_MANDIR}/man1/digest.1.gz")
foreach(script postinst prerm)
  configure_file(cmake/debian/${script}.in ${CMAKE_CURRENT_BINARY_DIR}/debian/${script}
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                 GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# Debian's documents: copyright, and the changelog compressed as policy asks.
set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(cmake/debian/changelog.in ${debian_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${debian_dir}/changelog.gz
  COMMAND ${GZIP} -9nkf ${debian_dir}/changelog
  DEPENDS ${debian_dir}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${debian_dir}/changelog.gz)
# Only the package asks for this component: a plain install leaves it out.
install(FILES cmake/debian/copyright ${debian_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME digest)
set(CPACK_PACKAGE_VENDOR "digest")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "nine message-digest tools in one executable")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "md5sum, sha1sum, sha256sum, sha384sum, sha512sum and the SHA-3 tools
sha3sum224, sha3sum256, sha3sum384 and sha3sum512 in one executable. They
digest the files that glob patterns name, or standard input trimmed of
white space. The tool names are installed in /usr/lib/digest/bin, to be put
on PATH by those who want them.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DIGEST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian_dir}/postinst ${debian_dir}/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package leaves the tool_links component out (its install script makes
# the links) and carries the license in its copyright file.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL_IN_ONE_PACKAGE ON)
set(CPACK_COMPONENTS_ALL runtime debian)
include(CPack)
