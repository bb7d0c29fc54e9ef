# Qt's moc step only looks at its file list again when something it depends
# on changes; a unit added to a globbed folder must count as such a change.
function(quarn_autogen_follows_files target)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt")
  list(JOIN ARGN "\n" _content)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${_content}\n")
    file(WRITE ${_list} "${_content}\n")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# quarn_add_library(<name> LIBS <deps...>)
# Builds the sources of the calling folder into one static library. Every
# .cpp of the folder belongs to it, so that a new unit only needs its files.
function(quarn_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_ex IN LISTS ARG_EXCLUDE)
    list(FILTER _sources EXCLUDE REGEX "/${_ex}$")
    list(FILTER _headers EXCLUDE REGEX "/${_ex}$")
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources} ${_headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    quarn_autogen_follows_files(${name} ${_sources} ${_headers})
  else()
    # A folder without code yet still names its place in the dependency chain.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# quarn_add_test(<name> LIBS <deps...> [LABELS <labels...>])
# One GoogleTest program from every .cpp of the calling folder.
function(quarn_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quarn_testsupport GTest::gtest GTest::gmock)
  quarn_autogen_follows_files(${name} ${_sources})
  set(_labels ${ARG_LABELS})
  if(NOT _labels)
    set(_labels unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS "${_labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;QTWEBENGINE_DISABLE_SANDBOX=1"
    DISCOVERY_EXTRA_ARGS ""
  )
endfunction()
