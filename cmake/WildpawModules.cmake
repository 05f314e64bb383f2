# One static library per module, each linking only the modules it builds on, as
# cmake/layers.txt declares them; the same file drives scripts/check_layers.py, which every
# module library waits for, so an include of a module that is not below fails the build.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Before the module folders are added, so that the tests some of them define (and the check's
# own, below) are found by ctest from the top.
if(WILDPAW_TESTS)
  enable_testing()
endif()

set(WILDPAW_LAYERS_FILE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WILDPAW_LAYERS_FILE})
file(STRINGS ${WILDPAW_LAYERS_FILE} _wildpaw_layer_lines)
foreach(_line IN LISTS _wildpaw_layer_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  if(_line MATCHES "^([^:]+):(.*)$")
    string(STRIP "${CMAKE_MATCH_1}" _module)
    separate_arguments(_deps UNIX_COMMAND "${CMAKE_MATCH_2}")
    string(REPLACE "/" "_" _key "${_module}")
    set(WILDPAW_LAYER_DEPS_${_key} ${_deps})
    list(APPEND WILDPAW_LAYER_MODULES ${_module})
  endif()
endforeach()

# The check runs again whenever a source, the layers file or the script changes.
file(GLOB_RECURSE _wildpaw_layer_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layers.py
          --root ${PROJECT_SOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/check_layers.py ${WILDPAW_LAYERS_FILE}
          ${_wildpaw_layer_sources}
  COMMENT "Checking that every module includes only the modules below it"
  VERBATIM)
add_custom_target(wildpaw_layer_check DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)

# wildpaw_module(MODULE [SOURCES ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]): the library
# wildpaw_<module, '/' as '_'> of the .cpp files in src/<module> (sub-folders left out) or
# SOURCES, linking the modules it builds on publicly, since its headers include theirs.
function(wildpaw_module module)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  string(REPLACE "/" "_" key "${module}")
  if(NOT module IN_LIST WILDPAW_LAYER_MODULES)
    message(FATAL_ERROR "${module} is not declared in ${WILDPAW_LAYERS_FILE}")
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${module}/*.cpp)
  endif()
  set(target wildpaw_${key})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS WILDPAW_LAYER_DEPS_${key})
    string(REPLACE "/" "_" dep_key "${dep}")
    target_link_libraries(${target} PUBLIC wildpaw_${dep_key})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE wildpaw_warnings ${ARG_PRIVATE_LIBS})
  add_dependencies(${target} wildpaw_layer_check)
endfunction()

# The check itself, on fixture trees.
if(WILDPAW_TESTS)
  add_test(NAME LayerCheck.FixtureTrees
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/layers/check_layers_test.py)
endif()
