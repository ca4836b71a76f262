# cmake -DICON_ROOT=<hicolor folder> -DOUTPUT=<file.cpp> -P FileTypeRegistrationIcons.cmake
# Writes every PNG under ICON_ROOT into OUTPUT as byte arrays behind
# FileTypeIcons() (storage/FileTypeRegistrationIcons.h). The file is only
# replaced when its text changes.
file(GLOB_RECURSE icons RELATIVE "${ICON_ROOT}" "${ICON_ROOT}/*.png")
list(SORT icons)
set(arrays "")
set(entries "")
set(index 0)
foreach(icon IN LISTS icons)
  file(READ "${ICON_ROOT}/${icon}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char Icon${index}[${size}] = {\n    ${bytes}};\n")
  string(APPEND entries "    {\"${icon}\", Icon${index}, sizeof Icon${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  message(FATAL_ERROR "no icons under ${ICON_ROOT}")
endif()
set(text "// Generated from ${ICON_ROOT} by storage/FileTypeRegistrationIcons.cmake.
#include \"storage/FileTypeRegistrationIcons.h\"

namespace {
${arrays}
const TEmbeddedIcon Icons[] = {
${entries}};
}  // namespace

std::span<const TEmbeddedIcon> FileTypeIcons() { return Icons; }
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
