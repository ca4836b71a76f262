# The Qt run-time of the Windows program, laid out as windeployqt lays it
# out: Qt's DLLs beside the program, the platform and style plug-ins in
# their folders, Qt's Russian texts under translations/, and a qt.conf that
# roots Qt's paths at the program's folder (otherwise Qt would look for its
# translations one folder up, where its own installation keeps them). Nothing
# else is needed on a bare Windows PC: the MinGW run-time is linked
# statically into Qt and into every program and plug-in.
#
# The same layout is copied into the build tree's bin/ (target
# flipfield_qt_runtime), so that the program and the tests run there as they
# run installed; the build tree adds the offscreen platform, for the window
# tests without a display, and Qt's test library.

set(qt_runtime_dlls Qt6::Core Qt6::Gui Qt6::Widgets)
set(qt_runtime_plugins platforms Qt6::QWindowsIntegrationPlugin styles Qt6::QWindowsVistaStylePlugin)
set(qt_runtime_translation "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ru.qm")
if(NOT EXISTS "${qt_runtime_translation}")
  message(FATAL_ERROR "Qt's Russian texts are missing: ${qt_runtime_translation}")
endif()
set(qt_conf "${PROJECT_BINARY_DIR}/qt.conf")
file(WRITE "${qt_conf}" "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")

set(bin "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
set(copies)
foreach(dll IN LISTS qt_runtime_dlls)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${dll}> "${bin}")
endforeach()
set(build_plugins ${qt_runtime_plugins} platforms Qt6::QOffscreenIntegrationPlugin)
while(build_plugins)
  list(POP_FRONT build_plugins folder plugin)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory "${bin}/${folder}"
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> "${bin}/${folder}")
endwhile()
if(TARGET Qt6::Test)
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test> "${bin}")
endif()
add_custom_target(flipfield_qt_runtime ALL
  ${copies}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${bin}/translations"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${qt_runtime_translation}" "${bin}/translations"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${qt_conf}" "${bin}"
  COMMENT "Qt's run-time beside the Windows program"
  VERBATIM)

foreach(dll IN LISTS qt_runtime_dlls)
  install(FILES $<TARGET_FILE:${dll}> DESTINATION ${FLIPFIELD_INSTALL_BINDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
endforeach()
set(plugins ${qt_runtime_plugins})
while(plugins)
  list(POP_FRONT plugins folder plugin)
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${FLIPFIELD_INSTALL_BINDIR}/${folder}
          PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
endwhile()
install(FILES "${qt_runtime_translation}" DESTINATION ${FLIPFIELD_INSTALL_BINDIR}/translations
        PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
install(FILES "${qt_conf}" DESTINATION ${FLIPFIELD_INSTALL_BINDIR} PERMISSIONS ${FLIPFIELD_FILE_PERMISSIONS})
