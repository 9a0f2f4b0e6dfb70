# Builds one of the project's C-interface libraries: the static C++ library `<name>_cxx`, compiled once with
# hidden visibility, and the shared library `<name>` whose only exported symbols are the C functions named by
# the linker version script.
function(tolvane_add_c_library name)
  cmake_parse_arguments(arg "" "VERSION_SCRIPT;CXX_TARGET" "SOURCES;CAPI_SOURCES" ${ARGN})
  add_library(${arg_CXX_TARGET} STATIC ${arg_SOURCES})
  set_target_properties(${arg_CXX_TARGET} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${arg_CXX_TARGET} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${arg_CXX_TARGET} PUBLIC Threads::Threads)

  # A library whose C interface has no function yet is only the static library.
  if(NOT arg_CAPI_SOURCES)
    return()
  endif()
  add_library(${name} SHARED ${arg_CAPI_SOURCES})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${arg_VERSION_SCRIPT})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_CXX_TARGET})
  target_link_options(${name} PRIVATE "-Wl,--version-script=${arg_VERSION_SCRIPT}")
  if(NOT TOLVANE_SANITIZE AND NOT TOLVANE_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
