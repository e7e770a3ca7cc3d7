# The install and its undoing. Every install rule goes through yox_install(), which notes its
# destination; the install then adds to its manifest (install_manifest.txt) the directories it
# made, so that  cmake -P <build>/uninstall.cmake  removes what the install wrote and, once they
# are empty, those directories, but none that were there before.
include(GNUInstallDirs)

# install(...) whose destination is noted.
function(yox_install)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "DESTINATION" "")
  set_property(GLOBAL APPEND PROPERTY YOX_INSTALL_DESTINATIONS ${arg_DESTINATION})
  install(${ARGV})
endfunction()

# First of all the rules: which directories on the way to each destination are missing.
install(CODE "set(yox_build_dir [[${CMAKE_BINARY_DIR}]])
include([[${CMAKE_CURRENT_LIST_DIR}/InstallMadeDirs.cmake]])")

# Last of all the rules, after every folder's (called at the end of the top-level list).
function(yox_install_finish)
  get_property(destinations GLOBAL PROPERTY YOX_INSTALL_DESTINATIONS)
  list(REMOVE_DUPLICATES destinations)
  file(WRITE ${CMAKE_BINARY_DIR}/install-destinations.cmake
       "set(yox_install_destinations [[${destinations}]])\n")
  install(CODE [[list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${yox_made_dirs})]])
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake
                 @ONLY)
endfunction()
