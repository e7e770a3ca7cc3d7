# One version, project(VERSION), for everything that names the release: the version block
# (res/, through YOXVersion.h), the Windows manifest, the manual pages and the AppStream
# release. The release date goes with it. The Debian changelog keeps its own line, as Debian's
# tools read it; the packaging test checks that it agrees.
set(YOX_RELEASE_DATE 2026-12-22)
set(YOX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
foreach(part MAJOR MINOR PATCH TWEAK)
  if(NOT PROJECT_VERSION_${part})
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
set(YOX_VERSION_FIELDS
    "${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, ${PROJECT_VERSION_PATCH}, ${PROJECT_VERSION_TWEAK}")
file(CONFIGURE OUTPUT ${YOX_GENERATED_DIR}/YOXVersion.h CONTENT [[
// Made by cmake/Version.cmake from project(VERSION): edit the version there.
#pragma once
#define YOX_VERSION_FIELDS @YOX_VERSION_FIELDS@
#define YOX_VERSION_TEXT "@YOX_VERSION_FIELDS@"
]] @ONLY)

# yox_versioned(IN OUT): IN with @PROJECT_VERSION@ and @YOX_RELEASE_DATE@ filled in, as OUT
# (relative to the current binary folder).
function(yox_versioned in out)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${in} ${CMAKE_CURRENT_BINARY_DIR}/${out} @ONLY)
endfunction()
