# What the Debian package holds beyond a plain install, which
# scripts/package.sh makes into the package: Debian's copyright and
# changelog, lintian's overrides, and the control file's fields that the
# build knows (the script adds those it learns from what was built).
set(DIGEST_MAINTAINER "digest maintainers <${DIGEST_EMAIL}>" CACHE STRING
    "Maintainer of the Debian package: a name and an e-mail address")

# The architectures whose executable lintian finds no fortified call in.
include(${CMAKE_CURRENT_LIST_DIR}/architectures.cmake)
digest_architectures_where(unfortified fortify no)
list(JOIN unfortified " " DIGEST_UNFORTIFIED_ARCHITECTURES)

# dpkg knows Static-Built-Using since 1.21.3; the lintian of Debian 12 does
# not yet (Debian 13's does, and then finds an override of it unused).
set(DIGEST_LINTIAN_UNKNOWN_FIELD "")
set(lintian_fields /usr/share/lintian/data/fields/binary-fields)
if(EXISTS ${lintian_fields})
  file(STRINGS ${lintian_fields} lintian_knows REGEX "^Static-Built-Using$")
endif()
if(NOT lintian_knows)
  set(DIGEST_LINTIAN_UNKNOWN_FIELD "${PROJECT_NAME}: unknown-field Static-Built-Using")
endif()

set(debian_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(cmake/debian/control.in ${debian_dir}/control.in @ONLY)
configure_file(cmake/debian/lintian-overrides.in ${debian_dir}/lintian-overrides @ONLY)
# The changelog compressed, as policy asks.
configure_file(cmake/debian/changelog.in ${debian_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${debian_dir}/changelog.gz
  COMMAND ${GZIP} -9nkf ${debian_dir}/changelog
  DEPENDS ${debian_dir}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${debian_dir}/changelog.gz)

# Only the package asks for this component: a plain install leaves it out.
install(FILES cmake/debian/copyright ${debian_dir}/changelog.gz
        DESTINATION ${install_doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/lintian-overrides RENAME ${PROJECT_NAME}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)
