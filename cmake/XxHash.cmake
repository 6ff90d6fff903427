# xxHash (Debian's libxxhash-dev), for the duplicate search's XXH3-128: used header-only in
# every build. The MinGW builds must never see the host's /usr/include (glibc's headers break
# them), so the one header is copied into a folder of its own under the build and only that
# folder is added.
find_path(SPANDLE_XXHASH_DIR xxhash.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH DOC "The folder holding xxHash's xxhash.h")
if(NOT SPANDLE_XXHASH_DIR)
  message(FATAL_ERROR "xxhash.h is missing: run scripts/install-deps (package libxxhash-dev).")
endif()
configure_file(${SPANDLE_XXHASH_DIR}/xxhash.h ${CMAKE_BINARY_DIR}/xxhash/xxhash.h COPYONLY)
add_library(spandle_xxhash INTERFACE)
target_include_directories(spandle_xxhash SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/xxhash)
