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
