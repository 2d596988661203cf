# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by `cpack -G DEB` from what `cmake --install`
# installs: both programs, the gel module, the desktop entry, the icon, the
# manual pages, the bash completion and the copyright notice. Its library
# dependencies are read from the binaries by dpkg-shlibdeps (dpkg-dev).
install(FILES ${PROJECT_SOURCE_DIR}/share/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaly)

set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restriction map planner for circular DNA")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessaly plans restriction-digest experiments: for a sequence and a list of enzymes, each\n"
    "with a window of fragment sizes, it maps the stretches that lie inside a passing fragment\n"
    "of every checked digest, draws the map and the virtual gel, and suggests the enzymes that\n"
    "pin a stretch down best. The package holds the window program tessaly and the command\n"
    "line tessaly-cli.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Tessaly maintainers <maintainers@tessaly.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin for the display, which no binary names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
