# What the suites of both platforms, the fault driver, the fuzz targets and the benchmarks share
# on top of the drive library (drive/), with the half of the backend that the including list has
# built (tests/support/qt/ or win32/).
if(WIN32)
  set(yox_support_backend win32)
else()
  set(yox_support_backend qt)
endif()

# The flow as its design gives it, copied by hand once (header only; the benchmarks' floor
# uses it too).
add_library(yox_flow INTERFACE)
target_include_directories(yox_flow INTERFACE tests/support)
target_link_libraries(yox_flow INTERFACE yox_resources)

# What the suites, the fault driver and the fuzz targets add to the drive library (TestSupport.h):
# keys, the focus and the window's place, through the test framework's toolkit side.
if(YOX_BUILD_TESTS OR YOX_FUZZ)
  add_library(yox_test_support STATIC tests/support/${yox_support_backend}/TestSupport.cpp)
  target_link_libraries(yox_test_support PUBLIC yox_drive yox_flow)
  if(NOT WIN32)
    target_link_libraries(yox_test_support PRIVATE Qt6::Test)
  endif()
endif()
