# SPDX-License-Identifier: MIT
# Run at install time (cmake/install.cmake): writes the pkg-config file with
# the absolute, normalized paths of the prefix being installed into.
# In: ORRERY_PC_TEMPLATE, ORRERY_PC_OUT, ORRERY_PC_LIBDIR and
# ORRERY_PC_INCLUDEDIR (relative to the prefix, or absolute),
# PROJECT_DESCRIPTION, PROJECT_VERSION; CMAKE_INSTALL_PREFIX as given.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
cmake_path(NORMAL_PATH prefix)
string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
foreach(var ORRERY_PC_LIBDIR ORRERY_PC_INCLUDEDIR)
  if(NOT IS_ABSOLUTE "${${var}}")
    set(${var} "${prefix}/${${var}}")
  endif()
  cmake_path(NORMAL_PATH ${var})
  string(REGEX REPLACE "(.)/+$" "\\1" ${var} "${${var}}")
endforeach()
set(ORRERY_PC_PREFIX "${prefix}")
configure_file("${ORRERY_PC_TEMPLATE}" "${ORRERY_PC_OUT}" @ONLY)
