# Install layout and the Debian package: the game in bin/, its assets in share/kwbattle/assets
# (where the binary looks for them beside its own folder), a desktop entry and an icon.
# Build the package with `cpack` in the release build folder (scripts/package.sh does both).
include(GNUInstallDirs)

install(TARGETS kwbattle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kwbattle/assets)
install(FILES packaging/kwbattle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kwbattle.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kwbattle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Artillery Battle developers")
set(CPACK_PACKAGE_CONTACT "Artillery Battle developers <dev@kwbattle.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn-based artillery game on two isometric boards")
set(CPACK_PACKAGE_DESCRIPTION
    "Each side hides six units on its own 9 x 9 board, then the sides fire at the other board in \
turns until one has no unit left. Plays against a computer opponent at three levels.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries are found by dpkg-shlibdeps (dpkg-dev); the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
