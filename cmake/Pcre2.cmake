# PCRE2, for the regular expressions of 查找: only its 16-bit library (UTF-16, as the model keeps
# names), static, with Unicode and the JIT, built with each build's own compiler and flags from
# the source scripts/install-deps unpacks into build/deps.
set(SPANDLE_PCRE2_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../build/deps/pcre2-10.42
    CACHE PATH "PCRE2's source folder")
if(NOT EXISTS ${SPANDLE_PCRE2_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "PCRE2's source is missing (${SPANDLE_PCRE2_SOURCE}): run scripts/install-deps.")
endif()
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(BUILD_STATIC_LIBS ON CACHE BOOL "" FORCE)
set(PCRE2_BUILD_PCRE2_8 OFF CACHE BOOL "" FORCE)
set(PCRE2_BUILD_PCRE2_16 ON CACHE BOOL "" FORCE)
set(PCRE2_BUILD_PCRE2_32 OFF CACHE BOOL "" FORCE)
set(PCRE2_SUPPORT_UNICODE ON CACHE BOOL "" FORCE)
set(PCRE2_SUPPORT_JIT ON CACHE BOOL "" FORCE)
set(PCRE2_BUILD_PCRE2GREP OFF CACHE BOOL "" FORCE)
set(PCRE2_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PCRE2_SHOW_REPORT OFF CACHE BOOL "" FORCE)
add_subdirectory(${SPANDLE_PCRE2_SOURCE} ${CMAKE_BINARY_DIR}/pcre2 EXCLUDE_FROM_ALL SYSTEM)
