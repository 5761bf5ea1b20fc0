# Installed files that are not built: the desktop entry, the hicolor icons
# (drawn by resources/tools/make_pictures.cpp) and the AppStream metadata of
# the desktop program, and the manual pages. Paths follow GNUInstallDirs.
if(TARGET koten)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.koten.Koten.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.koten.Koten.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${CMAKE_SOURCE_DIR}/man/koten.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/man/koten-tool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
