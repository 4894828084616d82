# Per-target settings shared by every Velmora target: the language level, warnings and
# the optional sanitizers. Each layer calls velmora_library(); tests call velmora_test().

function(velmora_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VELMORA_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                            -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# velmora_expose_folder(<target> <root> <folder>): the target's users (and the target
# itself) include its headers as "<folder>/Header.h", and see no other folder of <root>.
# The build tree gets one include folder per target holding a link to that one folder,
# so a header of a layer a target does not link is simply not found.
function(velmora_expose_folder target root folder)
  set(include_root "${CMAKE_BINARY_DIR}/include/${target}")
  get_filename_component(parent "${include_root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${include_root}/${folder}")
    file(CREATE_LINK "${root}/${folder}" "${include_root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${include_root}")
endfunction()

# velmora_library(<name> <alias> SOURCES ... DEPENDS ... PRIVATE_DEPENDS ...): the library
# of the folder this is called from, exposing that folder only.
function(velmora_library name alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(${alias} ALIAS ${name})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  velmora_expose_folder(${name} "${PROJECT_SOURCE_DIR}/src" "${folder}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  velmora_settings(${name})
endfunction()

# velmora_add_layers(<folder> ...): adds each folder's CMakeLists, in the order given.
# A folder that is listed must exist: a missing one is a mistake in the list, not a
# layer to skip.
function(velmora_add_layers)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder}: listed as a folder of the build, "
                          "but it has no CMakeLists.txt")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# velmora_test(<name> SOURCES ... DEPENDS ...): one GoogleTest program registered with CTest.
# Test programs find the shipped resources through VELMORA_RESOURCES.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} velmora::test_support GTest::gtest GTest::gtest_main
                                        GTest::gmock)
  velmora_settings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "VELMORA_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()
