# Cross build for 64-bit Windows with Debian's MinGW-w64.
#
# The posix-thread variant of the compiler: the win32 one has no std::thread,
# which the Treescan search thread needs. The run-time libraries (libgcc,
# libstdc++, winpthread) are linked statically into every .exe and .dll, so
# the programs, the tests and "Alg.dll" run under Wine, or on a bare Windows
# PC, without any MinGW DLL beside them. Tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

find_program(FLIPFIELD_WINE NAMES wine wine64)
if(FLIPFIELD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FLIPFIELD_WINE})
endif()
