# The Debian package: cpack -G DEB in the build directory writes
# korvelin_VERSION_ARCH.deb, installing under /usr. The libraries it needs
# are found by dpkg-shlibdeps, SDL2 named; lintian's findings are in docs/packaging.md.

# The copyright notice and the change log beside the docs, as Debian keeps
# them (a native package: changelog.gz).
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMENT "Compressing the change log")
add_custom_target(korvelin_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${docdir})
# What lintian reports that is meant so (docs/packaging.md says why).
install(FILES lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvelin)
# Bound at start, not on first call: the installed programs take the
# hardening lintian looks for.
foreach(t korvelin dbm catalog)
  target_link_options(${t} PRIVATE -Wl,-z,now)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvelin)
set(CPACK_PACKAGE_VERSION ${KORVELIN_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVELIN developers")
set(CPACK_PACKAGE_CONTACT "KORVELIN developers <korvelin@korvelin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser for a database of magnetic structures of compounds")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "KORVELIN searches a database of magnetic structures of chemical compounds
by compound, symmetry group, element or magnetic-structure type, shows the
crystal data, magnetic data and references of a compound side by side, and
draws 3-D pictures of the crystal and of the magnetic structure, which can
be turned, zoomed and dumped to PCX and PNG files.
.
It keeps the screens, keys and mouse of a 640 x 480, 16-colour MS-DOS
program, drawn on a software raster of its own in an SDL window. A sample
database is included; magnetic CIF files open directly.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORVELIN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window loads SDL2 only when it opens (platform/native/sdl.h): no
# program links it, so dpkg-shlibdeps cannot see it and its package is named
# here (2.0.10 has every function the window calls).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.10)")
# File / Print hands its jobs to CUPS's lp; without it a job can still go to
# a file or device (KORVELIN_PRINTER).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Only the program's own files: the staging install takes no test or
# benchmark of the build tree.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};KORVELIN;ALL;/")
include(CPack)
