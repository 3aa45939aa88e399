# Installation (cmake --install, GNUInstallDirs) and the Debian package (cpack -G DEB).
#   bin/                          velmorin, velmorin-tool (and velmorin-tool-grafica, which it hands
#                                 the commands that draw to)
#   share/velmorin/               read-only data: the report layout
#   share/applications/           the desktop entry
#   share/icons/hicolor/          the icon at 48, 128, 256 px and scalable
#   share/metainfo/               the AppStream description
#   share/man/man1/               a man page for each program
#   share/doc/velmorin/           README and the update format
#   lib/systemd/user/             the look-up service's user units (resources/systemd/*.service, *.socket)
#   lib/systemd/system/           its system units (resources/systemd/system/*), e.g. a socket on port 80

install(TARGETS velmorin velmorin-tool velmorin-tool-grafica RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/velmreport.rpt DESTINATION ${CMAKE_INSTALL_DATADIR}/velmorin)
install(FILES ${CMAKE_SOURCE_DIR}/resources/it.orsalind.velmorin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/it.orsalind.velmorin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(lato 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icone/velmorin-${lato}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lato}x${lato}/apps RENAME velmorin.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icone/velmorin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/aggiornamento.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

file(GLOB VELMORIN_UNITA_UTENTE CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/systemd/*.service ${CMAKE_SOURCE_DIR}/resources/systemd/*.socket)
file(GLOB VELMORIN_UNITA_SISTEMA CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/systemd/system/*.service ${CMAKE_SOURCE_DIR}/resources/systemd/system/*.socket)
install(FILES ${VELMORIN_UNITA_UTENTE} DESTINATION lib/systemd/user)
install(FILES ${VELMORIN_UNITA_SISTEMA} DESTINATION lib/systemd/system)

# Man pages, gzip'd; the tool's lists its commands from its own --help.
set(VELMORIN_DATA_RILASCIO "2026-12-13")
set(VELMORIN_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${VELMORIN_MAN_DIR})
add_custom_command(OUTPUT ${VELMORIN_MAN_DIR}/velmorin.1.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/resources/man/velmorin.1.in -DOUT=${VELMORIN_MAN_DIR}/velmorin.1.gz
          -DVERSIONE=${PROJECT_VERSION} -DDATA=${VELMORIN_DATA_RILASCIO} -P ${CMAKE_SOURCE_DIR}/cmake/PaginaMan.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/man/velmorin.1.in ${CMAKE_SOURCE_DIR}/cmake/PaginaMan.cmake
  COMMENT "Pagina di manuale velmorin(1)" VERBATIM)
add_custom_command(OUTPUT ${VELMORIN_MAN_DIR}/velmorin-tool.1.gz
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/resources/man/velmorin-tool.1.in -DOUT=${VELMORIN_MAN_DIR}/velmorin-tool.1.gz
          -DVERSIONE=${PROJECT_VERSION} -DDATA=${VELMORIN_DATA_RILASCIO} -DTOOL=$<TARGET_FILE:velmorin-tool>
          -P ${CMAKE_SOURCE_DIR}/cmake/PaginaMan.cmake
  DEPENDS velmorin-tool ${CMAKE_SOURCE_DIR}/resources/man/velmorin-tool.1.in ${CMAKE_SOURCE_DIR}/cmake/PaginaMan.cmake
  COMMENT "Pagina di manuale velmorin-tool(1)" VERBATIM)
add_custom_target(pagine_man ALL DEPENDS ${VELMORIN_MAN_DIR}/velmorin.1.gz ${VELMORIN_MAN_DIR}/velmorin-tool.1.gz)
install(FILES ${VELMORIN_MAN_DIR}/velmorin.1.gz ${VELMORIN_MAN_DIR}/velmorin-tool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: cpack -G DEB in a Release build configured with -DCMAKE_INSTALL_PREFIX=/usr.
set(VELMORIN_MANUTENTORE "VELMORIN <velmorin@example.org>" CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME velmorin)
set(CPACK_PACKAGE_VENDOR "ORSALIND VELMORIN")
set(CPACK_PACKAGE_CONTACT "${VELMORIN_MANUTENTORE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "callbook dei radioamatori italiani")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# the long description: CPack puts the summary first and indents these lines
set(CPACK_PACKAGE_DESCRIPTION "VELMORIN consulta e aggiorna il callbook dei radioamatori italiani senza
collegamento a internet: ricerche per nominativo, nome, citta' e locator,
distanza e direzione dal proprio locator, libro dei QSO con esportazione
ADIF, stampe ed etichette, statistiche e aggiornamenti mensili.

velmorin-tool fa le stesse ricerche e importazioni dalla riga di comando.")
# the libraries the programs link are found by dpkg-shlibdeps; Qt's platform plugins are loaded
# at run time, so the package names them
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
include(CPack)
