# The program's own libraries, the same on every platform: the resources as data and the main
# dialog, on whichever backend's yox_framework the including list has defined.
add_library(yox_resources STATIC res/YOXResources.cpp res/YOXIcon.cpp)
target_include_directories(yox_resources PUBLIC res)
target_link_libraries(yox_resources PUBLIC yox_framework)

# The main dialog, shared by the program, its tools and its tests.
add_library(yox_dialog STATIC src/YOXDlg.cpp)
target_include_directories(yox_dialog PUBLIC src)
# The layer reads the resources the program links in, so the two are searched together.
target_link_libraries(yox_dialog PUBLIC "$<LINK_GROUP:RESCAN,yox_framework,yox_resources>")
