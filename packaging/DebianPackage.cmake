# CPack settings for build/zlv-analyser_<version>_<arch>.deb (scripts/package.sh runs cpack).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zlv-analyser)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZLV_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "identifies a ZLV instrument and shows its firmware identification")
# CPack puts the summary on the first line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ЗЛВ Анализатор ВПО (ZLV firmware analyser) tells which instrument of the
maker's two families is connected, over an FTDI USB serial converter, a
serial port or USB HID, or reporting over TCP, and shows the instrument's
model, firmware version and firmware digital identifier.
.
Includes zlv-instrument-sim, an instrument on a pseudo-terminal, and
zlv-report-send, which sends one network report, for trying a set-up
without hardware, and a udev rule giving the logged-in user access to the
family's FTDI serial converters.")

# Run-time dependencies come from dpkg-shlibdeps; the ones below are loaded at run time, not linked:
# the SVG plugins draw the window icon, the window is laid out for Liberation Sans, Qt's own texts
# (its dialogs' buttons, the edit fields' menus) are Russian only with Qt's translations, and Qt's
# Wayland platform plugin lets the window start on a Wayland desktop that has no X server (XWayland).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2, qt6-translations-l10n, qt6-wayland")

set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
