# SPDX-License-Identifier: MIT
# The sources of the library, by family, listed one by one: a file that is
# not listed here is not built into the library, the DLL or the tool (the
# test hooks and the model kit are listed apart, in CMakeLists.txt).
set(ORRERY_SOURCES
  # datetime
  ${PROJECT_SOURCE_DIR}/src/datetime/calendar.cpp
  ${PROJECT_SOURCE_DIR}/src/datetime/datetime.cpp
  ${PROJECT_SOURCE_DIR}/src/datetime/format_check.cpp
  # frame
  ${PROJECT_SOURCE_DIR}/src/frame/alloc.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/extensions.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/fatal.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/module.cpp
  # frame/runtime
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/last_error.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_clock.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_composition.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_controls.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_graphs.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_panels.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_popups.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_provider.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_screen.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_tables.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/model_values.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/os_posix.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/os_win32.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/process.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/provider.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/runtime/safe_replace.cpp
  # lists
  ${PROJECT_SOURCE_DIR}/src/lists/ctrlpos.cpp
  ${PROJECT_SOURCE_DIR}/src/lists/intobj.cpp
  ${PROJECT_SOURCE_DIR}/src/lists/radio.cpp
  # numeric
  ${PROJECT_SOURCE_DIR}/src/numeric/interp.cpp
  ${PROJECT_SOURCE_DIR}/src/numeric/small_values.cpp
  ${PROJECT_SOURCE_DIR}/src/numeric/sort.cpp
  ${PROJECT_SOURCE_DIR}/src/numeric/sys560.cpp
  # settings
  ${PROJECT_SOURCE_DIR}/src/settings/ini_listing.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/ini_reader.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/ini_store.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/ini_text.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/ini_writer.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/inidata2.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/qvini.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/settings_io.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/tagged_text.cpp
  # strings
  ${PROJECT_SOURCE_DIR}/src/strings/convert.cpp
  ${PROJECT_SOURCE_DIR}/src/strings/items.cpp
  ${PROJECT_SOURCE_DIR}/src/strings/paths.cpp
  ${PROJECT_SOURCE_DIR}/src/strings/replace.cpp
  ${PROJECT_SOURCE_DIR}/src/strings/replace_file.cpp
  ${PROJECT_SOURCE_DIR}/src/strings/whitespace.cpp
  ${PROJECT_SOURCE_DIR}/src/strings/wide_files.cpp
  # system
  ${PROJECT_SOURCE_DIR}/src/system/files.cpp
  ${PROJECT_SOURCE_DIR}/src/system/process.cpp
  # ui
  ${PROJECT_SOURCE_DIR}/src/ui/composition.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/panels.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/values.cpp
)
