# cmake --install gives a portable folder of the program: the program, its
# default plug-in Alg and readme.txt side by side in the prefix. The program
# finds Alg there and keeps "sv.dat" and "stat.dat" beside itself, so the
# prefix must be writable by the person who plays (~/.local/opt/flipfield).
# Under <prefix>/share go the desktop entry, the MIME package of ".rvr" and
# the icons, for packagers; they are written by the program's own
# registration code, so they are the files it writes for its user at every
# start.
if(TARGET flipfield)
  install(TARGETS flipfield RUNTIME DESTINATION .)
endif()
install(TARGETS Alg LIBRARY DESTINATION . RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/readme.txt DESTINATION .)

if(TARGET flipfield AND TARGET flipfield-register AND NOT CMAKE_CROSSCOMPILING)
  set(icon_root ${PROJECT_SOURCE_DIR}/ui/icons/hicolor)
  file(GLOB_RECURSE icons RELATIVE ${icon_root} ${icon_root}/*.png)
  set(shared applications/flipfield.desktop mime/packages/flipfield.xml)
  foreach(icon IN LISTS icons)
    list(APPEND shared icons/hicolor/${icon})
  endforeach()
  # No PATH for the tool: the databases of a staged tree are the
  # packager's business (their triggers), not the installation's.
  install(CODE "
    get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    get_filename_component(share \"\$ENV{DESTDIR}\${prefix}/share\" ABSOLUTE)
    message(STATUS \"Registering: \${share}\")
    execute_process(COMMAND \${CMAKE_COMMAND} -E env XDG_DATA_HOME=\${share} PATH=
                            \"$<TARGET_FILE:flipfield-register>\" \"\${prefix}/flipfield\"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"flipfield-register failed under \${share}\")
    endif()
    foreach(file ${shared})
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${share}/\${file}\")
    endforeach()
  ")
endif()
