# Where the game is installed. Included before the subdirectories, so that
# every target installs itself with the destinations below; a new program or
# computer player needs one line beside its add_executable / add_library:
#
#   flipfield_install_program(<target>)  a program of the game (the window,
#       flipfield-match): into the program folder; in the system layout also
#       a link under games/, the folder of game programs on the PATH.
#   flipfield_install_plugin(<target>)   a computer player (a MODULE
#       library): into the program folder, beside the program, where the
#       game finds its default player and the settings dialog looks first.
#
# or, for anything else, install() with these folders (relative to the
# prefix):
#
#   FLIPFIELD_INSTALL_BINDIR   the program folder
#   FLIPFIELD_INSTALL_LIBDIR   the computer players (the same folder)
#   FLIPFIELD_INSTALL_DOCDIR   readme.txt and other documents
#   FLIPFIELD_INSTALL_INCLUDEDIR  the plug-in header, for authors of players
#   FLIPFIELD_INSTALL_LINKDIR  links to the programs (system layout only)
#
# FLIPFIELD_INSTALL_LAYOUT chooses between two layouts:
#
#   portable  (the default, and always on Windows) one folder, the prefix:
#             the program, its plug-ins, readme.txt and the header side by
#             side. The program keeps "sv.dat" and "stat.dat" beside itself
#             when it may write there (~/.local/opt/flipfield), else in the
#             user's data folder.
#   system    the Debian package's (cmake/Package.cmake): the program and
#             its plug-ins in <prefix>/lib/flipfield, a link
#             <prefix>/games/flipfield, the documents in
#             <prefix>/share/doc/flipfield. The data files go to each user's
#             data folder, as the program folder is read-only to players.
#
# Both put the desktop entry, the MIME package of ".rvr" and the icons under
# <prefix>/share, written by the program's own registration code (the files
# it writes for its user at a start), pointing at the installed program; the
# system layout adds the AppStream metainfo file.

set(FLIPFIELD_INSTALL_LAYOUT portable CACHE STRING "Install layout: portable (one folder) or system (the Debian package's)")
set_property(CACHE FLIPFIELD_INSTALL_LAYOUT PROPERTY STRINGS portable system)
if(WIN32 AND FLIPFIELD_INSTALL_LAYOUT STREQUAL "system")
  message(FATAL_ERROR "FLIPFIELD_INSTALL_LAYOUT=system is for Linux packages; Windows installs are portable")
elseif(NOT FLIPFIELD_INSTALL_LAYOUT MATCHES "^(portable|system)$")
  message(FATAL_ERROR "FLIPFIELD_INSTALL_LAYOUT must be portable or system, not '${FLIPFIELD_INSTALL_LAYOUT}'")
endif()

if(FLIPFIELD_INSTALL_LAYOUT STREQUAL "system")
  set(FLIPFIELD_INSTALL_BINDIR lib/flipfield)
  set(FLIPFIELD_INSTALL_LIBDIR lib/flipfield)
  set(FLIPFIELD_INSTALL_DOCDIR share/doc/flipfield)
  set(FLIPFIELD_INSTALL_INCLUDEDIR share/doc/flipfield)
  set(FLIPFIELD_INSTALL_LINKDIR games)
else()
  set(FLIPFIELD_INSTALL_BINDIR .)
  set(FLIPFIELD_INSTALL_LIBDIR .)
  set(FLIPFIELD_INSTALL_DOCDIR .)
  set(FLIPFIELD_INSTALL_INCLUDEDIR include)
  set(FLIPFIELD_INSTALL_LINKDIR "")
endif()
# Neither the umask of whoever builds nor CMake's defaults decide the modes
# of what is installed.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(FLIPFIELD_FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(FLIPFIELD_PROGRAM_PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)

function(flipfield_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${FLIPFIELD_INSTALL_BINDIR} PERMISSIONS ${FLIPFIELD_PROGRAM_PERMISSIONS})
  if(FLIPFIELD_INSTALL_LINKDIR)
    # Relative, so the link holds wherever the tree is unpacked. The
    # program resolves it to find its own folder.
    set(name $<TARGET_FILE_NAME:${target}>)
    cmake_path(RELATIVE_PATH FLIPFIELD_INSTALL_BINDIR BASE_DIRECTORY ${FLIPFIELD_INSTALL_LINKDIR} OUTPUT_VARIABLE up)
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${FLIPFIELD_INSTALL_LINKDIR}/${name}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${FLIPFIELD_INSTALL_LINKDIR}\")
      message(STATUS \"Installing: \${link}\")
      file(CREATE_LINK \"${up}/${name}\" \"\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")
    ")
  endif()
endfunction()

function(flipfield_install_plugin target)
  install(TARGETS ${target}
          LIBRARY DESTINATION ${FLIPFIELD_INSTALL_LIBDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS}
          RUNTIME DESTINATION ${FLIPFIELD_INSTALL_LIBDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
endfunction()

install(FILES ${PROJECT_SOURCE_DIR}/readme.txt
        DESTINATION ${FLIPFIELD_INSTALL_DOCDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
# An author of a computer player needs nothing of the source tree but this.
install(FILES ${PROJECT_SOURCE_DIR}/plugin/FlipfieldPlugin.h
        DESTINATION ${FLIPFIELD_INSTALL_INCLUDEDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})

# The desktop entry, the MIME package and the icons, written under
# <prefix>/share by flipfield-register, which runs the program's own
# registration code there for the installed program (its link in the system
# layout, which the program recognises as itself at its start).
if(FLIPFIELD_UI AND NOT WIN32 AND NOT CMAKE_CROSSCOMPILING)
  if(FLIPFIELD_INSTALL_LINKDIR)
    set(installed_program "${FLIPFIELD_INSTALL_LINKDIR}/flipfield")
  else()
    set(installed_program "${FLIPFIELD_INSTALL_BINDIR}/flipfield")
  endif()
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
    get_filename_component(program \"\${prefix}/${installed_program}\" ABSOLUTE)
    message(STATUS \"Registering: \${share} for \${program}\")
    execute_process(COMMAND \${CMAKE_COMMAND} -E env XDG_DATA_HOME=\${share} PATH=
                            \"$<TARGET_FILE:flipfield-register>\" \"\${program}\"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"flipfield-register failed under \${share}\")
    endif()
    # The modes of an installed tree, whatever the umask of the build.
    foreach(file ${shared})
      file(CHMOD \"\${share}/\${file}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${share}/\${file}\")
      cmake_path(GET file PARENT_PATH folder)
      while(folder)
        file(CHMOD \"\${share}/\${folder}\" PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
        cmake_path(GET folder PARENT_PATH folder)
      endwhile()
    endforeach()
  ")
endif()
