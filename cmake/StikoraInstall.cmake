# What `cmake --install` puts under the prefix (GNUInstallDirs), as a desktop program of the
# system: the note and its run-once companion, the audio module, the data files the program
# reads (the guide, the icon library: platform/system/InstalledFiles.cpp finds them there), the
# desktop entry, the MIME type of note files, the icons, the AppStream metadata, the manual
# pages and the documentation. One application id names the desktop entry, the metadata and
# the icons.
set(STIKORA_APP_ID example.stikora.Stikora)
include(${PROJECT_SOURCE_DIR}/platform/AppInfo.cmake) # STIKORA_HELP_FILE
set(STIKORA_DATADIR ${CMAKE_INSTALL_DATADIR}/stikora)

install(TARGETS stikora stikora-runonce RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS stikora_sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/stikora)
install(FILES ${PROJECT_SOURCE_DIR}/resources/Stikora.icl DESTINATION ${STIKORA_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/help/using-stikora.html DESTINATION ${STIKORA_DATADIR}
  RENAME ${STIKORA_HELP_FILE})

# The desktop entry names the installed program by its full path, so that the program sees
# that the system's entry is its own (shell/DesktopBridge.cpp): the prefix is the one the
# build was configured with.
set(STIKORA_TRYEXEC ${CMAKE_INSTALL_FULL_BINDIR}/stikora)
set(STIKORA_EXEC "${CMAKE_INSTALL_FULL_BINDIR}/stikora %f")
configure_file(${PROJECT_SOURCE_DIR}/resources/stikora.desktop.in
  ${PROJECT_BINARY_DIR}/install/${STIKORA_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/stikora.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/install/${STIKORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/install/${STIKORA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/install/${STIKORA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/stikora-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${STIKORA_APP_ID}.xml)

# The note icon for the application and for note files, in every size drawn and scalable.
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 16 24 32 48 64 128)
  foreach(context apps mimetypes)
    if(context STREQUAL apps)
      set(name ${STIKORA_APP_ID})
    else()
      set(name application-x-stikora-note)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/stikora-${size}.png
      DESTINATION ${icons}/${size}x${size}/${context} RENAME ${name}.png)
  endforeach()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/stikora.svg
  DESTINATION ${icons}/scalable/apps RENAME ${STIKORA_APP_ID}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/resources/stikora.svg
  DESTINATION ${icons}/scalable/mimetypes RENAME application-x-stikora-note.svg)

# The manual pages, with the version, its date and the guide's folder.
foreach(page stikora stikora-runonce)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${PROJECT_BINARY_DIR}/install/${page}.1
    @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/install/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The documentation: the README, the note file's and the saving notes, and the user's guide,
# a link to the copy the program opens.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/note-file.md
  ${PROJECT_SOURCE_DIR}/docs/saving.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(RELATIVE_PATH guide_from_doc /${CMAKE_INSTALL_DOCDIR}
  /${CMAKE_INSTALL_DATADIR}/stikora/${STIKORA_HELP_FILE})
install(CODE "
  set(doc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  file(MAKE_DIRECTORY \"\${doc}\")
  file(CREATE_LINK ${guide_from_doc} \"\${doc}/using-stikora.html\" SYMBOLIC)
  message(STATUS \"Installing: \${doc}/using-stikora.html -> ${guide_from_doc}\")")
