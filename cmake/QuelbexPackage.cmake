# `cpack -G DEB` in the build folder makes quelbex_<version>_<architecture>.deb from the install
# rules: Quelbex, quelbex-convert, the desktop entry and the icon.
set(CPACK_PACKAGE_VENDOR "Quelbex developers")
set(CPACK_PACKAGE_CONTACT "Quelbex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert WGS84 GPS coordinates into the Czech S-JTSK system")
set(CPACK_PACKAGE_DESCRIPTION "\
Quelbex converts WGS84 coordinates, as a handheld GPS receiver records them, into the
Czech national system S-JTSK: latitude and longitude on the Bessel 1841 ellipsoid and
the planar coordinates X and Y of the Křovák projection. The window (in Czech)
converts one typed point or a whole text file of points; quelbex-convert does the
same from a shell.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME quelbex)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quelbex developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read from the programs' dynamic sections by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
