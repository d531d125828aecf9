# Project code is built with warnings on; third-party headers come in as system headers.
set(FLATWALK_WARNINGS -Wall -Wextra)

# fw_module(<target> <folder> [DEPS ...]): a static library of every .cpp under <folder>.
# Modules are globbed so that adding a file needs no CMake edit.
function(fw_module TARGET DIR)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE SRC CONFIGURE_DEPENDS ${DIR}/*.cpp)
  if(NOT SRC)
    add_library(${TARGET} INTERFACE)
    target_include_directories(${TARGET} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${TARGET} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${TARGET} STATIC ${SRC})
  target_include_directories(${TARGET} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${TARGET} PRIVATE ${FLATWALK_WARNINGS})
  target_link_libraries(${TARGET} PUBLIC ${M_DEPS})
endfunction()

# fw_test(<name> <folder> [DEPS ...]): one GoogleTest executable from every .cpp under <folder>.
function(fw_test NAME DIR)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE SRC CONFIGURE_DEPENDS ${DIR}/*.cpp)
  if(NOT SRC)
    return()
  endif()
  add_executable(${NAME} ${SRC})
  target_compile_options(${NAME} PRIVATE ${FLATWALK_WARNINGS})
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${NAME} PRIVATE
    FLATWALK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FLATWALK_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    FLATWALK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# fw_game_module(<target> <folder below game/> [DEPS ...]): one module of the game, a static library
# of the .cpp files directly in game/<folder> (a subfolder is a module of its own). DEPS name the
# game modules and engine libraries it builds on. Before the library compiles, every #include
# "game/..." of the folder's sources and headers is checked against those DEPS and what they build
# on, so an include against game/README.md fails the build naming the file and line.
function(fw_game_module TARGET FOLDER)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(DIR ${PROJECT_SOURCE_DIR}/game/${FOLDER})
  file(GLOB SRC CONFIGURE_DEPENDS ${DIR}/*.cpp)
  file(GLOB HDR CONFIGURE_DEPENDS ${DIR}/*.h)
  # The folders this module may include: its own and, through its DEPS, theirs.
  set(ALLOWED ${FOLDER})
  foreach(dep ${M_DEPS})
    get_property(dep_allowed GLOBAL PROPERTY FW_GAME_FOLDERS_${dep})
    list(APPEND ALLOWED ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES ALLOWED)
  set_property(GLOBAL PROPERTY FW_GAME_FOLDERS_${TARGET} ${ALLOWED})
  if(SRC)
    add_library(${TARGET} STATIC ${SRC})
    target_include_directories(${TARGET} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${TARGET} PRIVATE ${FLATWALK_WARNINGS})
    target_link_libraries(${TARGET} PUBLIC ${M_DEPS})
  else()
    # A folder whose files are still to come: nothing to compile, its place already fixed.
    add_library(${TARGET} INTERFACE)
    target_include_directories(${TARGET} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${TARGET} INTERFACE ${M_DEPS})
  endif()
  if(SRC OR HDR)
    set(STAMP ${CMAKE_CURRENT_BINARY_DIR}/layering/${TARGET}.ok)
    set(LIST_FILE ${CMAKE_CURRENT_BINARY_DIR}/layering/${TARGET}.files)
    list(JOIN ALLOWED "," ALLOWED_ARG)
    string(REPLACE ";" "\n" FILE_LINES "${SRC};${HDR}")
    file(WRITE ${LIST_FILE} "${FILE_LINES}\n")
    add_custom_command(
      OUTPUT ${STAMP}
      COMMAND ${CMAKE_COMMAND} -DMODULE=${TARGET} -DFOLDER=${FOLDER} -DALLOWED=${ALLOWED_ARG}
              -DFILES=${LIST_FILE} -DSTAMP=${STAMP} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake
      DEPENDS ${SRC} ${HDR} ${LIST_FILE} ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake
      COMMENT "Checking the includes of game/${FOLDER} against its dependencies"
      VERBATIM)
    if(SRC)
      add_custom_target(${TARGET}_layering DEPENDS ${STAMP})
      add_dependencies(${TARGET} ${TARGET}_layering)
    else()
      add_custom_target(${TARGET}_layering ALL DEPENDS ${STAMP})
    endif()
  endif()
endfunction()
