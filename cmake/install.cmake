# SPDX-License-Identifier: MIT
# Installation and packages: the shared library (with its SONAME) or the DLL
# with its import libraries, the header, a CMake package (find_package(Orrery)
# gives Orrery::orrery), a pkg-config file, the tool and its manual page.
# Components: library, development, tool (one Debian package each).
include(CMakePackageConfigHelpers)

set(ORRERY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orrery)

install(TARGETS orrery EXPORT OrreryTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/orrery.h ${PROJECT_SOURCE_DIR}/include/orrery_runtime.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
install(EXPORT OrreryTargets NAMESPACE Orrery:: DESTINATION ${ORRERY_CMAKE_DIR} COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrreryConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/OrreryConfig.cmake INSTALL_DESTINATION ${ORRERY_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/OrreryConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/OrreryConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/OrreryConfigVersion.cmake
  DESTINATION ${ORRERY_CMAKE_DIR} COMPONENT development)

# The pkg-config file holds the absolute, normalized paths of the prefix it
# is installed into (cmake --install --prefix decides it, so it is written at
# install time): a program linked with an rpath taken from it keeps finding
# the library wherever it is run from.
set(ORRERY_PC_TEMPLATE ${PROJECT_SOURCE_DIR}/cmake/orrery.pc.in)
install(CODE "set(ORRERY_PC_TEMPLATE \"${ORRERY_PC_TEMPLATE}\")
  set(ORRERY_PC_OUT \"${CMAKE_CURRENT_BINARY_DIR}/pc/orrery.pc\")
  set(ORRERY_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(ORRERY_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PROJECT_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/write-pc.cmake\")" COMPONENT development)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pc/orrery.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)

# The engine adapter's source (built by a host developer with the engine's
# own tools, see docs/GETTING-STARTED.md) beside the run-time header.
install(FILES ${PROJECT_SOURCE_DIR}/adapters/engine/orrery_engine.c ${PROJECT_SOURCE_DIR}/adapters/engine/CMakeLists.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/orrery/adapters/engine COMPONENT development)

if(WIN32)
  # The .def the DLL is linked with, for hosts that make their own import
  # library.
  install(FILES ${ORRERY_EXPORT_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()

if(ORRERY_TOOLS)
  install(TARGETS orrery_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  if(NOT WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/orrery.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
    install(FILES ${PROJECT_SOURCE_DIR}/tools/orrery/completion.bash
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME orrery COMPONENT tool)
  endif()
endif()

# The Debian packages are made by scripts/package-debian from the components
# above (make package), the Windows archive by scripts/package-windows.
