# Web preset, after every target exists: how the test programs and the page are linked.

# Test programs run under Node (ctest's emulator, see Web.cmake). They see the real file system
# (content/, temporary folders, save files), and their exit code is main's, so a failing test fails
# ctest: without EXIT_RUNTIME, Node would exit 0 once main returned.
function(fw_web_node_programs DIR)
  get_property(_targets DIRECTORY "${DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _targets)
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_link_options(${t} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
      target_link_libraries(${t} PRIVATE fw_web_node_process)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY "${DIR}" PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS _subdirs)
    fw_web_node_programs("${d}")
  endforeach()
endfunction()
if(FLATWALK_TESTS)
  add_library(fw_web_node_process STATIC "${PROJECT_SOURCE_DIR}/cmake/web/NodeProcess.c")
  fw_web_node_programs("${PROJECT_SOURCE_DIR}/tests")
endif()
