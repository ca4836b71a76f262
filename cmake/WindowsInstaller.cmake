# The Windows installer, made by CPack with NSIS (Debian's nsis 3.08 builds
# it here): `cpack -G NSIS` in a Windows build tree gives
# flipfield-<version>-win64.exe, a 64-bit installer with the same files as
# the zip. It installs into "Program Files\Flipfield", puts "Реверси" with
# the program's icon and "Удалить Реверси" into the Start menu, registers
# ".rvr" for the machine, and enters the game in "Programs and Features"
# with its version and size; its last page offers to start the game. Its
# uninstaller removes every file and registry key it made; the players' own
# sv.dat and stat.dat, which the installed program keeps in
# %LOCALAPPDATA%\Flipfield, stay.
#
# The pages: welcome, installation folder, Start menu folder, progress,
# finish (in the language of Windows, Russian on a Russian one);
# tools/windows/installer-pages photographs them. No licence page: the
# game's terms (cmake/package/copyright) grant no licence, so there is
# nothing to accept, and that file describes the Debian package (Alg.so,
# Qt as a library of the system), not this one.

set(icon ${PROJECT_SOURCE_DIR}/ui/icons/windows/flipfield.ico)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Flipfield)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Flipfield)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Flipfield (Реверси)")
set(CPACK_NSIS_DISPLAY_NAME "Flipfield (Реверси)")
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_INSTALLED_ICON_NAME flipfield.exe)
set(CPACK_NSIS_MUI_ICON ${icon})
set(CPACK_NSIS_MUI_UNIICON ${icon})
# "Programs and Features" names the game's addresses only when there are
# some (ui/CMakeLists.txt): none is better than a made-up one.
if(FLIPFIELD_WEB_SITE)
  set(CPACK_NSIS_URL_INFO_ABOUT "${FLIPFIELD_WEB_SITE}")
endif()
if(FLIPFIELD_AUTHOR_EMAIL)
  set(CPACK_NSIS_CONTACT "${FLIPFIELD_AUTHOR_EMAIL}")
endif()
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# The Start menu entries, relative to the installation folder, which is the
# program's (CPACK_PACKAGE_EXECUTABLES would look in a "bin" under it).
# CPack's own "Uninstall" entry is English: it goes below, for this one.
set(CPACK_NSIS_MENU_LINKS flipfield.exe "Реверси" Uninstall.exe "Удалить Реверси")
# The script CPack writes is read as UTF-8, for the Russian texts (CPack puts
# a "-" before each item: an option and its value are one item). A 64-bit
# installer: it runs without the 32-bit part of Windows or Wine. The Start
# menu folder is the program's folder's name. The line under the pages
# names the game, not NSIS (CPACK_NSIS_BRANDING_TEXT would
# add /TRIMLEFT, which makensis only knows when built for Windows). The
# finish page's box starts the game; the installer's file carries its
# version, in Russian, as the program's does (ui/flipfield.rc.in).
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")
set(CPACK_NSIS_DEFINES "Target amd64-unicode
!include FileFunc.nsh
BrandingText 'Flipfield (Реверси) ${PROJECT_VERSION}'
!define MUI_STARTMENUPAGE_DEFAULTFOLDER 'Flipfield'
!define MUI_FINISHPAGE_RUN '$INSTDIR\\flipfield.exe'
!define MUI_FINISHPAGE_RUN_TEXT 'Запустить игру $\\\"Реверси$\\\"'
VIProductVersion ${PROJECT_VERSION}.0
VIAddVersionKey /LANG=1049 ProductName 'Flipfield'
VIAddVersionKey /LANG=1049 FileDescription 'Установка игры $\\\"Реверси$\\\"'
VIAddVersionKey /LANG=1049 FileVersion ${PROJECT_VERSION}
VIAddVersionKey /LANG=1049 ProductVersion ${PROJECT_VERSION}
VIAddVersionKey /LANG=1049 CompanyName 'Flipfield developers'
VIAddVersionKey /LANG=1049 LegalCopyright '© 2026 Flipfield developers'")

set(classes "Software\\Classes")
set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Flipfield")
# An installed copy, an older version say, is uninstalled first, silently
# and without a question (CPack's own question, with
# CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL, is English): its uninstaller
# runs in place (_?=), so it cannot delete itself; it goes here with its
# folder unless that is the new one, where the new uninstaller replaces it.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "
  ReadRegStr $0 SHCTX '${uninstall_key}' 'UninstallString'
  StrCmp $0 '' flipfield_no_old_copy
    StrCpy $1 $0 '' 1
    StrCpy $1 $1 -1
    \${GetParent} $1 $2
    DetailPrint 'Удаление прежней версии из $2'
    ExecWait '$0 /S _?=$2'
    StrCmp $2 $INSTDIR flipfield_no_old_copy
      Delete $1
      RMDir $2
  flipfield_no_old_copy:
")
# SHCTX is HKEY_LOCAL_MACHINE for an installation for all users, as an
# administrator makes it. The shell is told that associations changed.
# CPack's English "Uninstall" shortcut goes (the Russian one is made above).
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${classes}\\.rvr' '' 'ReversiGameSaveFile'
  WriteRegStr SHCTX '${classes}\\ReversiGameSaveFile' '' 'Сохранённая партия игры $\\\"Реверси$\\\"'
  WriteRegStr SHCTX '${classes}\\ReversiGameSaveFile\\DefaultIcon' '' '$INSTDIR\\flipfield.exe,1'
  WriteRegStr SHCTX '${classes}\\ReversiGameSaveFile\\shell\\open\\command' '' '$\\\"$INSTDIR\\flipfield.exe$\\\" $\\\"%1$\\\"'
  \${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  IntFmt $0 '0x%08X' $0
  WriteRegDWORD SHCTX '${uninstall_key}' 'EstimatedSize' '$0'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  Delete '$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk'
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
