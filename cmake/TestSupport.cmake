# What the suites of both platforms, the tools, the fault driver, the fuzz targets and a
# benchmark share (no test framework).

# The flow as its design gives it, copied by hand once (header only; the benchmarks' floor
# uses it too).
add_library(yox_flow INTERFACE)
target_include_directories(yox_flow INTERFACE tests/support)
target_link_libraries(yox_flow INTERFACE yox_resources)

# The test-support library: its portable half over the half of the backend that the including
# list has built.
if(WIN32)
  set(yox_support_backend win32)
else()
  set(yox_support_backend qt)
endif()
add_library(yox_test_support STATIC tests/support/TestSupport.cpp
            tests/support/${yox_support_backend}/TestSupport.cpp)
target_include_directories(yox_test_support PUBLIC tests/support)
target_link_libraries(yox_test_support PUBLIC yox_flow yox_framework yox_warnings)
if(NOT WIN32)
  target_link_libraries(yox_test_support PRIVATE Qt6::Test)
endif()
