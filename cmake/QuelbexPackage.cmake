# `cpack -G DEB` in the build folder makes quelbex_<version>-<revision>_<architecture>.deb from
# the install rules: Quelbex, quelbex-convert, their manual pages, the bash completion, the
# desktop entry, the AppStream metadata and the icon, and the files of cmake/debian/ (copyright,
# changelog, lintian overrides).
# The project has no address of its own yet; the Debian fields need one.
set(QUELBEX_PACKAGE_MAINTAINER "Quelbex developers <quelbex@example.org>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"; also the trailer of cmake/debian/changelog")
set(CPACK_PACKAGE_VENDOR "The Quelbex authors")
set(CPACK_PACKAGE_CONTACT "${QUELBEX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert WGS84 GPS coordinates into the Czech S-JTSK system")
# Debian wants the lines of the description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "\
Quelbex converts WGS84 coordinates, as a handheld GPS receiver records
them, into the Czech national system S-JTSK: latitude and longitude on the
Bessel 1841 ellipsoid and the planar coordinates X and Y of the Křovák
projection. The window (in Czech) converts one typed point or a whole text
file of points; quelbex-convert does the same from a shell.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME quelbex)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this upstream version; a package that is not native keeps its Debian
# history in changelog.Debian.gz, whose newest entry must carry this same version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELBEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read from the programs' dynamic sections by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The machine-readable copyright and the Debian changelog, compressed without a name or time
    # inside so that two builds give the same package.
    set(QUELBEX_DEBIAN_DOC ${CMAKE_INSTALL_DATAROOTDIR}/doc/quelbex)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${QUELBEX_DEBIAN_DOC})
    set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
    add_custom_command(OUTPUT ${changelog}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${changelog}
        COMMAND gzip -9nf ${changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
        COMMENT "Compressing the Debian changelog"
        VERBATIM)
    add_custom_target(debian-changelog ALL DEPENDS ${changelog}.gz)
    install(FILES ${changelog}.gz DESTINATION ${QUELBEX_DEBIAN_DOC})
    # What lintian reports that the package keeps on purpose, each with its reason.
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME quelbex)
endif()

include(CPack)
