# The Debian package, made by CPack from the system layout of
# cmake/Install.cmake:
#
#   cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLIPFIELD_INSTALL_LAYOUT=system
#   cmake --build build/package --target flipfield Alg flipfield-register
#   (cd build/package && cpack -G DEB)   # flipfield_<version>_amd64.deb
#
# Besides what the targets install, the package carries what Debian asks of
# it: the copyright file and the compressed changelog in the documents, a
# manual page for the program on the PATH, and the AppStream metainfo that
# software centres show. Its dependencies are computed by dpkg-shlibdeps
# from the installed program and plug-ins, which are stripped; it has no
# maintainer scripts (the desktop's databases follow through the triggers of
# their own packages). A portable tree packs its folder as an archive
# instead; on Windows also as an installer (cmake/WindowsInstaller.cmake).

set(FLIPFIELD_REPOSITORY_URL "https://github.com/flipfield/flipfield" CACHE STRING
    "The project's repository, named in the AppStream metainfo")
set(FLIPFIELD_SCREENSHOT_URL "https://raw.githubusercontent.com/flipfield/flipfield/main/doc/screenshot.png"
    CACHE STRING "doc/screenshot.png as the repository serves it, for the AppStream metainfo")
set(FLIPFIELD_APPSTREAM_ID io.github.flipfield.flipfield)

if(FLIPFIELD_INSTALL_LAYOUT STREQUAL "system")
  # The game's addresses are the window's (ui/CMakeLists.txt), none until
  # the project publishes some. Debian's control file and changelog need a
  # maintainer's address and the copyright file and metainfo name a home
  # page: reserved example ones (RFC 2606) stand in there until then.
  if(NOT FLIPFIELD_AUTHOR_EMAIL)
    set(FLIPFIELD_AUTHOR_EMAIL "author@flipfield.example")
  endif()
  if(NOT FLIPFIELD_WEB_SITE)
    set(FLIPFIELD_WEB_SITE "https://flipfield.example/")
  endif()
  set(package_files ${PROJECT_BINARY_DIR}/package)
  foreach(file copyright changelog flipfield.6 flipfield-match.6 flipfield.metainfo.xml)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/package/${file} ${package_files}/${file} @ONLY)
  endforeach()
  # Compressed as Debian wants them: at most, without name or time, so the
  # same sources give the same bytes.
  foreach(file changelog flipfield.6 flipfield-match.6)
    execute_process(COMMAND gzip -9nkf ${package_files}/${file} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${package_files}/${file}")
    endif()
  endforeach()
  install(FILES ${package_files}/copyright ${package_files}/changelog.gz
          DESTINATION ${FLIPFIELD_INSTALL_DOCDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
  install(FILES ${package_files}/flipfield.6.gz ${package_files}/flipfield-match.6.gz DESTINATION share/man/man6 PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
  install(FILES ${package_files}/flipfield.metainfo.xml DESTINATION share/metainfo
          RENAME ${FLIPFIELD_APPSTREAM_ID}.metainfo.xml PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
endif()

set(CPACK_PACKAGE_NAME flipfield)
set(CPACK_PACKAGE_VENDOR "Flipfield developers")
if(FLIPFIELD_AUTHOR_EMAIL)
  set(CPACK_PACKAGE_CONTACT "Flipfield developers <${FLIPFIELD_AUTHOR_EMAIL}>")
endif()
if(FLIPFIELD_WEB_SITE)
  set(CPACK_PACKAGE_HOMEPAGE_URL "${FLIPFIELD_WEB_SITE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reversi (Othello) against a person or the computer")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
if(FLIPFIELD_INSTALL_LAYOUT STREQUAL "system")
  set(CPACK_GENERATOR DEB)
  # The install rules see the final prefix (/usr) and stage under DESTDIR,
  # so the desktop entry names the program where it will be.
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Beside what dpkg-shlibdeps finds: Qt's platform plug-ins, loaded at run
  # time, without which no window opens, and the fonts the window is laid
  # out for (Arial's and Courier's metrics, Cyrillic).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-dejavu-core")
  # No maintainer scripts: the ldconfig calls CPack would add serve no
  # library of the system.
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package/WithoutLdconfig.cmake)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Flipfield is a desktop game of Reversi (Othello) for two sides, each played\n"
      "by a person clicking on the board or by the computer. It keeps a move\n"
      "history in which any earlier position can be shown and continued from,\n"
      "saves and loads games (.rvr files, which open by double click), counts\n"
      "finished games across runs and remembers its settings. The interface is\n"
      "in Russian.\n"
      "\n"
      "Computer players are plug-in libraries with an open interface. Treescan,\n"
      "the one in this package, builds the complete game tree in a background\n"
      "thread, also while the person thinks, and plays by minimax over it.")
  string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
  include(${PROJECT_SOURCE_DIR}/cmake/WindowsInstaller.cmake)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# A Debian package of the portable folder would put it into /usr as it is:
# refused, with the way out.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
if(CPACK_GENERATOR STREQUAL \"DEB\" AND NOT \"${FLIPFIELD_INSTALL_LAYOUT}\" STREQUAL \"system\")
  message(FATAL_ERROR \"A Debian package needs the system layout: configure with -DFLIPFIELD_INSTALL_LAYOUT=system\")
endif()
")
include(CPack)
