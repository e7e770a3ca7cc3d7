# The program's own libraries, the same on every platform: the resources as data and the main
# dialog, on whichever backend's yox_framework the including list has defined.
add_library(yox_resources STATIC res/YOXResources.cpp res/YOXIcon.cpp)
target_include_directories(yox_resources PUBLIC res PRIVATE ${YOX_GENERATED_DIR})
target_link_libraries(yox_resources PUBLIC yox_framework)

# The main dialog, shared by the program, its tools and its tests. The application object hands
# the resources to the layer, which links without them.
add_library(yox_dialog STATIC src/YOXDlg.cpp)
target_include_directories(yox_dialog PUBLIC src)
target_link_libraries(yox_dialog PUBLIC yox_resources yox_framework)
