# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cmake --build build --target package` writes
# build/quorvane_<version>_<arch>.deb. What it holds comes from the install
# rules: the program, desktop entry and icon (src/CMakeLists.txt), the help
# page (cmake/help_page.cmake), and the AppStream metadata and man page here.
set(QUORVANE_APPSTREAM_ID org.example.quorvane)

install(FILES ${PROJECT_SOURCE_DIR}/data/${QUORVANE_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages are installed compressed, as Debian's man-db expects.
set(quorvane_man_page ${CMAKE_CURRENT_BINARY_DIR}/quorvane.1.gz)
add_custom_command(OUTPUT ${quorvane_man_page}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/quorvane.1 > ${quorvane_man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/quorvane.1
  COMMENT "Compressing the man page")
add_custom_target(quorvane_man_page ALL DEPENDS ${quorvane_man_page})
install(FILES ${quorvane_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What Debian asks of every package's doc folder: the machine-readable
# copyright file and the changelog, compressed as for the man page. The
# version is "2.1", with no Debian revision, so the changelog is a native
# package's changelog.gz.
set(quorvane_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${quorvane_changelog}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${quorvane_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(quorvane_changelog ALL DEPENDS ${quorvane_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${quorvane_changelog}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
# The help page, registered with doc-base so documentation browsers list it.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/doc-base
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME quorvane)
# lintian's informational tags that stay, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <support@quorvane.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "on-screen keyboard for the X11 desktop")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quorvane shows a PC keyboard in a window, one button per key. A click on a
key arrives as a real keystroke in the application that had the keyboard
focus; the keyboard window never takes the focus. Shift, Ctrl and Alt are
sticky. Keys can be moved, resized, hidden and saved; the window can be cut
down to its keys and kept above other windows. Made for people who type
with a pointer: touch screens, kiosks, people who cannot use a physical
keyboard. Needs an X11 session (XWayland under Wayland).]=])
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorvane)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quorvane.example.org)
# dpkg-shlibdeps names the libraries the program links (Qt, X11, XTest, xcb).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its xcb platform plugin at run time, so shlibdeps cannot see it,
# and libqt6gui6 only recommends it; without it the program cannot start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Optional, so recommended: the word-suggestion data is used only when that
# option is switched on, and the controls' Arial-metric face only keeps
# captions at their designed width; the accessibility bus (at-spi2-core) only
# serves Show for Text Fields and password fields; the English dictionary only
# gives the corrections of mis-clicks their spellings. apt installs
# recommendations by default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpresage-data, hunspell-en-us, fonts-liberation2, at-spi2-core")

include(CPack)
