# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 tool chain (POSIX threads variant).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(YOX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${YOX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${YOX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${YOX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${YOX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built for Windows run here under Wine: tests and the resource tools of the build.
find_program(YOX_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(YOX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${YOX_WINE})
endif()
