# The browser build, compiled with emscripten (scripts/build-web.sh): the same src/ and res/ on
# the web backend of the dialog layer, and the page that draws it, as one folder of static
# files, site/.
add_library(yox_framework STATIC ${YOX_CORE_SOURCES}
  framework/web/AfxNative.cpp
  framework/web/App.cpp
  framework/web/DC.cpp
  framework/web/Diagnostics.cpp
  framework/web/Dialog.cpp
  framework/web/Element.cpp
  framework/web/Events.cpp
  framework/web/FileCalls.cpp
  framework/web/Icons.cpp
  framework/web/Keyboard.cpp
  framework/web/ListBox.cpp
  framework/web/Menu.cpp
  framework/web/Notify.cpp
  framework/web/Page.cpp
  framework/web/Popup.cpp
  framework/web/Window.cpp)
target_include_directories(yox_framework PUBLIC framework framework/web/include)
target_link_libraries(yox_framework PUBLIC yox_warnings)
# The log reader's scan takes the vector instructions where there are any: WebAssembly's own,
# through emscripten's translation of the SSE2 ones (every browser that runs the site has them).
target_compile_options(yox_framework PRIVATE -msimd128 -msse2)

include(cmake/Program.cmake)

add_executable(yox src/YOX.cpp framework/AppMain.cpp)
target_link_libraries(yox PRIVATE yox_dialog)
# The modal loops wait for the page's events inside the program's own calls (About from the
# system menu, help from F1): the whole stack is unwound and rewound around each wait, virtual
# calls included.
target_link_options(yox PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
                    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=1)

# The site: the page, its scripts and styles, the program, its icons and the dialog font's
# stand-in, which the page serves itself so that every machine measures the same captions.
set(YOX_SITE ${CMAKE_CURRENT_BINARY_DIR}/site)
set(YOX_LIBERATION_SANS /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
file(GLOB YOX_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/framework/web/page/*)
# Copied at every build: cheap, and no page file is ever left stale.
add_custom_target(yox_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${YOX_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${YOX_PAGE_FILES} ${YOX_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:yox>/yox.js $<TARGET_FILE_DIR:yox>/yox.wasm
          ${YOX_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/icon-16.png
          ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/icon-32.png
          ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/icon-128.png
          ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/icon-256.png
          ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/icon.svg ${YOX_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${YOX_LIBERATION_SANS} ${YOX_SITE}/LiberationSans-Regular.ttf
  DEPENDS yox
  VERBATIM)
