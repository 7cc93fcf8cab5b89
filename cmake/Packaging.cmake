# Install rules and the Debian package (scripts/package.sh).
include(GNUInstallDirs)

set(_programs vornflash-cli vornpack)
if(TARGET vornflash)
  list(APPEND _programs vornflash)
endif()
install(TARGETS ${_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The simulator, to try the programs against a module on a pseudo-terminal
# (the programs' --demo simulates the module inside themselves).
install(TARGETS vornsim RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vornflash)

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_gz ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gz})
set(_compressed)
foreach(page vornflash.1 vornflash-cli.1 vornpack.1 changelog)
  add_custom_command(OUTPUT ${_gz}/${page}.gz
    COMMAND gzip -9nc ${_pkg}/${page} > ${_gz}/${page}.gz
    DEPENDS ${_pkg}/${page} VERBATIM)
  list(APPEND _compressed ${_gz}/${page}.gz)
endforeach()
add_custom_target(vorn_packaging_files ALL DEPENDS ${_compressed})

install(FILES ${_gz}/vornflash.1.gz ${_gz}/vornflash-cli.1.gz ${_gz}/vornpack.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_gz}/changelog.gz ${_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vornflash)
# Completion scripts load on demand, by the command's name.
install(FILES ${_pkg}/bash-completion/vornflash-cli ${_pkg}/bash-completion/vornpack
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(TARGET vornflash)
  install(FILES ${_pkg}/vornflash.desktop ${_pkg}/vornflash-bench.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_pkg}/bash-completion/vornflash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${_pkg}/vornflash.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # Drawn from the SVG by scripts/pictures.sh, for desktops that take no SVG.
  foreach(size 16 32 48 256)
    install(FILES ${_pkg}/icons/vornflash-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vornflash.png)
  endforeach()
  install(FILES ${_pkg}/io.github.vornflash.VornFlash.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornflash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VornFlash developers <vornflash@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware writer for the VORN module of an alarm control panel")
set(CPACK_PACKAGE_DESCRIPTION
    "A wizard window, a command-line twin and a package tool that write a firmware\npackage into the VORN network module of an alarm control panel over RS-232.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Polish texts (the standard buttons "Tak", "Nie", "Anuluj"), which
# the window loads; the libraries' dependencies are added to it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
