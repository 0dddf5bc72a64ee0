# `cpack -G DEB` in the build folder makes quelbex_<version>-<revision>_<architecture>.deb from
# the install rules: Quelbex, quelbex-convert, their manual pages, the bash completion, the
# desktop entry, the AppStream metadata and the icon, the C library with its header and
# pkg-config file, and the files of cmake/debian/ (copyright, changelog, lintian overrides). In the Windows cross build, `cpack -G NSIS` makes the installer
# quelbex-<version>-setup.exe and the target windows-zip the zip
# quelbex-<version>-windows-x86_64.zip, both from the same install rules.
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
# The package also holds libquelbex.so.1: a shlibs file for the programs that link it, and the
# trigger that runs ldconfig (CPack's own shlibs would come with ldconfig called from maintainer
# scripts, which Debian no longer wants).
set(shlibs ${PROJECT_BINARY_DIR}/debian/shlibs)
file(WRITE ${shlibs}
    "libquelbex ${PROJECT_VERSION_MAJOR} quelbex (>= ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${shlibs} ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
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

if(WIN32)
    # What the Windows user reads first, in Czech, with the ČÚZK table's credit; CR LF for
    # Notepad.
    # (NEWLINE_STYLE turns only the template's own line ends into CR LF.)
    if(TARGET Quelbex)
        set(QUELBEX_WINDOWS_PROGRAMS
            "Quelbex.exe          okno: převod jednoho zadaného bodu nebo celého souboru bodů\r\n"
            "quelbex-convert.exe  totéž z příkazové řádky\r\n")
    else()
        set(QUELBEX_WINDOWS_PROGRAMS
            "quelbex-convert.exe  převod jednoho bodu nebo celého souboru bodů z příkazové řádky\r\n")
    endif()
    string(CONCAT QUELBEX_WINDOWS_PROGRAMS ${QUELBEX_WINDOWS_PROGRAMS})
    set(QUELBEX_WINDOWS_LICENCE "")
    if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
        install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
        set(QUELBEX_WINDOWS_LICENCE
            "\r\nLicence\r\n-------\r\nLicence programu Quelbex je v souboru LICENSE.txt.\r\n")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/ČTIMNE.txt.in
        ${PROJECT_BINARY_DIR}/ČTIMNE.txt @ONLY NEWLINE_STYLE WIN32)
    install(FILES ${PROJECT_BINARY_DIR}/ČTIMNE.txt DESTINATION .)

    # The zip: the installed folder, as Quelbex/, for unpacking anywhere.
    set(QUELBEX_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/quelbex-${PROJECT_VERSION}-windows-x86_64.zip)
    set(stage ${PROJECT_BINARY_DIR}/windows-zip)
    # Packed anew each time: it is small, and the install rules it follows are no build output.
    add_custom_target(windows-zip
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${QUELBEX_WINDOWS_ZIP}
        COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage}/Quelbex
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
                ${CMAKE_COMMAND} -E tar cf ${QUELBEX_WINDOWS_ZIP} --format=zip Quelbex
        DEPENDS quelbex-convert quelbex $<TARGET_NAME_IF_EXISTS:Quelbex>
        COMMENT "Packing ${QUELBEX_WINDOWS_ZIP}"
        VERBATIM)

    # The installer (Debian: nsis), from cmake/windows/NSIS.template.in: for the current user
    # only, so no administrator rights are needed.
    list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)
    set(CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_FILE_NAME quelbex-${PROJECT_VERSION}-setup)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Quelbex)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quelbex)
    set(CPACK_NSIS_PACKAGE_NAME "Quelbex ${PROJECT_VERSION}")
    set(CPACK_NSIS_DISPLAY_NAME "Quelbex ${PROJECT_VERSION}")
    set(CPACK_NSIS_UNINSTALL_NAME Odinstalovat)
    if(TARGET Quelbex)
        set(CPACK_NSIS_CREATE_ICONS_EXTRA
            "CreateShortCut '$SMPROGRAMS\\Quelbex.lnk' '$INSTDIR\\Quelbex.exe'")
        set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\Quelbex.lnk'")
    endif()
endif()

include(CPack)
