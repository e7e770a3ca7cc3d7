# The Windows build, cross-compiled with MinGW-w64 (see cmake/mingw-w64-x86_64.cmake): the same
# src/ and res/ on the Windows backend of the dialog layer, one statically linked GUI program.
enable_language(RC)

# One file that needs no DLL beyond the system's own.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release,MinSizeRel>:-s>)

# The portable core (YOX_CORE_SOURCES, from the top-level list) on the Windows backend, whose
# public folder gives the core its AfxNative.h; the backend's other headers are its own.
add_library(yox_framework STATIC ${YOX_CORE_SOURCES}
  framework/win32/App.cpp
  framework/win32/Caption.cpp
  framework/win32/DC.cpp
  framework/win32/Diagnostics.cpp
  framework/win32/DialogProc.cpp
  framework/win32/Dialog.cpp
  framework/win32/FileCalls.cpp
  framework/win32/Fit.cpp
  framework/win32/FocusHold.cpp
  framework/win32/HandlerScope.cpp
  framework/win32/Icons.cpp
  framework/win32/KeyFilter.cpp
  framework/win32/ListBox.cpp
  framework/win32/Menu.cpp
  framework/win32/Text.cpp
  framework/win32/Window.cpp)
target_include_directories(yox_framework PUBLIC framework framework/win32/include)
target_link_libraries(yox_framework PUBLIC yox_warnings comctl32)

include(cmake/Program.cmake)

# The resource script comes from the same tables, through a generator built for this machine.
find_program(YOX_HOST_CXX NAMES g++ c++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(YOX_RC_DIR ${CMAKE_CURRENT_BINARY_DIR}/rc)
set(YOX_RCGEN_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/rcgen/ResourceScript.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/framework/Resources.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/YOXResourceScript.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/YOXResources.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/res/YOXIcon.cpp)
add_custom_command(
  OUTPUT ${YOX_RC_DIR}/rcgen
  COMMAND ${CMAKE_COMMAND} -E make_directory ${YOX_RC_DIR}
  COMMAND ${YOX_HOST_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR}/framework
          -I${CMAKE_CURRENT_SOURCE_DIR}/tools/rcgen/host -I${CMAKE_CURRENT_SOURCE_DIR}/tools/rcgen
          -I${CMAKE_CURRENT_SOURCE_DIR}/res -I${YOX_GENERATED_DIR} ${YOX_RCGEN_SOURCES}
          -o ${YOX_RC_DIR}/rcgen
  DEPENDS ${YOX_RCGEN_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/framework/Resources.h
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/rcgen/ResourceScript.h
          ${CMAKE_CURRENT_SOURCE_DIR}/res/YOXResources.h
          ${CMAKE_CURRENT_SOURCE_DIR}/framework/AfxTypes.h
          ${CMAKE_CURRENT_SOURCE_DIR}/framework/AfxValues.h ${YOX_GENERATED_DIR}/YOXVersion.h
  COMMENT "Building the resource script generator for the build machine")
# The manifest names the release by the project's version.
configure_file(res/app.manifest.in ${YOX_RC_DIR}/app.manifest @ONLY)
add_custom_command(
  OUTPUT ${YOX_RC_DIR}/resources.rc
  COMMAND ${YOX_RC_DIR}/rcgen ${YOX_RC_DIR} ${YOX_RC_DIR}/app.manifest
  DEPENDS ${YOX_RC_DIR}/rcgen ${YOX_RC_DIR}/app.manifest
  COMMENT "Writing the resource script from the resource tables")
add_library(yox_rc OBJECT ${YOX_RC_DIR}/resources.rc)
set_source_files_properties(${YOX_RC_DIR}/resources.rc PROPERTIES GENERATED TRUE)
target_compile_options(yox_rc PRIVATE $<$<COMPILE_LANGUAGE:RC>:-I${YOX_RC_DIR}>)

add_executable(yox WIN32 src/YOX.cpp framework/AppMain.cpp)
target_link_libraries(yox PRIVATE yox_dialog yox_rc)
set_target_properties(yox PROPERTIES OUTPUT_NAME yox RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_subdirectory(bench/win32)

if(YOX_BUILD_TESTS)
  enable_testing()
  add_subdirectory(drive)
  include(cmake/TestSupport.cmake)
  add_subdirectory(tests/win32)
endif()
