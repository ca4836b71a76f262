# The Windows installer, made by CPack with NSIS (Debian's nsis 3.08 builds
# it here): `cpack -G NSIS` in a Windows build tree gives
# flipfield-<version>-win64.exe, a 64-bit installer with the same files as
# the zip. It installs into "Program Files\Flipfield", puts "Реверси" with
# the program's icon into the Start menu, registers ".rvr" for the machine,
# and enters the game in "Programs and Features" with its version and size.
# Its uninstaller removes every file and registry key it made; the players'
# own sv.dat and stat.dat, which the installed program keeps in
# %LOCALAPPDATA%\Flipfield, stay.

set(icon ${PROJECT_SOURCE_DIR}/ui/icons/windows/flipfield.ico)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Flipfield)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Flipfield)
set(CPACK_PACKAGE_EXECUTABLES flipfield "Реверси")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Flipfield")
set(CPACK_NSIS_DISPLAY_NAME "Flipfield (Реверси)")
set(CPACK_NSIS_INSTALLED_ICON_NAME flipfield.exe)
set(CPACK_NSIS_MUI_ICON ${icon})
set(CPACK_NSIS_MUI_UNIICON ${icon})
set(CPACK_NSIS_URL_INFO_ABOUT "${FLIPFIELD_WEB_SITE}")
set(CPACK_NSIS_CONTACT "${FLIPFIELD_AUTHOR_EMAIL}")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The script CPack writes is read as UTF-8, for the Russian texts (CPack puts
# a "-" before each item: an option and its value are one item). A 64-bit
# installer: it runs without the 32-bit part of Windows or Wine.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include FileFunc.nsh")

set(classes "Software\\Classes")
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Flipfield")
# SHCTX is HKEY_LOCAL_MACHINE for an installation for all users, as an
# administrator makes it. The shell is told that associations changed.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${classes}\\.rvr' '' 'ReversiGameSaveFile'
  WriteRegStr SHCTX '${classes}\\ReversiGameSaveFile' '' 'Сохранённая партия игры $\\\"Реверси$\\\"'
  WriteRegStr SHCTX '${classes}\\ReversiGameSaveFile\\DefaultIcon' '' '$INSTDIR\\flipfield.exe,1'
  WriteRegStr SHCTX '${classes}\\ReversiGameSaveFile\\shell\\open\\command' '' '$\\\"$INSTDIR\\flipfield.exe$\\\" $\\\"%1$\\\"'
  \${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  IntFmt $0 '0x%08X' $0
  WriteRegDWORD SHCTX '${uninstall_key}' 'EstimatedSize' '$0'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
")
# The installed program leaves the type to these keys; a user's own
# registration of this very program (written by it before the installer's
# keys existed) goes too, one of another copy stays. CPack's uninstaller
# removes the key of the installation folder but keeps its vendor's key,
# empty: both go here (the folder is read from the uninstall entry).
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX '${classes}\\ReversiGameSaveFile'
  ReadRegStr $0 SHCTX '${classes}\\.rvr' ''
  StrCmp $0 'ReversiGameSaveFile' 0 +2
    DeleteRegKey SHCTX '${classes}\\.rvr'
  ReadRegStr $0 HKCU '${classes}\\ReversiGameSaveFile\\shell\\open\\command' ''
  StrCmp $0 '$\\\"$INSTDIR\\flipfield.exe$\\\" $\\\"%1$\\\"' 0 +3
    DeleteRegKey HKCU '${classes}\\ReversiGameSaveFile'
    DeleteRegKey HKCU '${classes}\\.rvr'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'
")
