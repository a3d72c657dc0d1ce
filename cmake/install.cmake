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

# The pkg-config file finds its prefix from its own place, so an installed
# tree can move.
file(RELATIVE_PATH ORRERY_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/orrery.pc.in ${CMAKE_CURRENT_BINARY_DIR}/orrery.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orrery.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT development)

if(WIN32)
  # The .def the DLL is linked with, for hosts that make their own import
  # library.
  install(FILES ${ORRERY_EXPORT_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()

if(ORRERY_TOOLS)
  install(TARGETS orrery_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  if(NOT WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/orrery.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
  endif()
endif()

# --- Debian packages (make package) -------------------------------------------
set(CPACK_PACKAGE_NAME orrery)
set(CPACK_PACKAGE_VENDOR "Orrery developers")
set(CPACK_PACKAGE_CONTACT "Orrery developers <orrery@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME liborrery${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liborrery-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "liborrery${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME orrery-tool)
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "Orrery utility library (shared library)")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Orrery utility library (header, CMake package, pkg-config file)")
set(CPACK_COMPONENT_TOOL_DESCRIPTION "orrery, the command-line tool for Orrery's files and values")
set(CPACK_COMPONENTS_ALL library development tool)
include(CPack)
