# Run by CPack once the Debian package is built (CPACK_POST_BUILD_SCRIPTS).
# CPack's generator gives a package maintainer scripts that call ldconfig
# as soon as it holds a shared object under /usr/lib. The game's plug-ins
# live in a private folder that ldconfig never reads, and a postrm would
# keep the package in dpkg's records after dpkg -r (state "rc") although no
# file of it is left. So the package is rebuilt by dpkg-deb from its own
# tree without the two scripts, when they do nothing but that call.
set(ldconfig_only "^#!/bin/sh\n+set -e\n+if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n*$")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${package}" "${tree}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not unpack ${package}")
  endif()
  set(dropped "")
  foreach(script postinst postrm)
    if(EXISTS "${tree}/DEBIAN/${script}")
      file(READ "${tree}/DEBIAN/${script}" text)
      if(NOT text MATCHES "${ldconfig_only}")
        message(FATAL_ERROR "${script} of ${package} does more than call ldconfig:\n${text}")
      endif()
      file(REMOVE "${tree}/DEBIAN/${script}")
      list(APPEND dropped ${script})
    endif()
  endforeach()
  if(dropped)
    execute_process(COMMAND dpkg-deb --root-owner-group -b "${tree}" "${package}" OUTPUT_QUIET RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-deb could not rebuild ${package}")
    endif()
    message(STATUS "Dropped the ldconfig calls (${dropped}) from ${package}")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
