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

# The page: flatwalk.html (our own, from app/web/flatwalk.html.in), flatwalk.js, flatwalk.wasm
# and flatwalk.data (content/ and the UI font) in build/web/page/. The web entry point replaces
# the desktop main.cpp; everything else is the same code.
set(FW_WEB_PAGE "${CMAKE_BINARY_DIR}/page")
set(_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
if(NOT EXISTS "${_font}")
  message(FATAL_ERROR "web: ${_font} is missing; install Debian's fonts-dejavu-core (scripts/setup)")
endif()
# The page ships the font cut down to the code points the renderer packs (Font::Load: ASCII,
# Latin-1 and ten typographic marks) with their kerning: 32 KB instead of 760 KB, and the same
# atlas, metrics and kerning (test_engine_render compares the two). What stb_truetype never reads
# is left out: hinting, glyph substitution, the math table, and the GPOS copy of the kerning that
# the kern table also holds.
find_program(FLATWALK_PYFTSUBSET pyftsubset REQUIRED)
set(FW_WEB_FONT "${CMAKE_BINARY_DIR}/web-font/DejaVuSans.ttf")
add_custom_command(
  OUTPUT "${FW_WEB_FONT}"
  COMMAND "${FLATWALK_PYFTSUBSET}" "${_font}" --output-file=${FW_WEB_FONT}
          "--unicodes=U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+2122"
          --legacy-kern --no-hinting --name-IDs=* --drop-tables+=GSUB,GDEF,MATH,GPOS
  DEPENDS "${_font}" "${CMAKE_CURRENT_LIST_FILE}"
  VERBATIM)
add_custom_target(fw_web_font DEPENDS "${FW_WEB_FONT}")
if(TARGET test_engine_render)
  add_dependencies(test_engine_render fw_web_font)
  target_compile_definitions(test_engine_render PRIVATE FLATWALK_WEB_FONT="${FW_WEB_FONT}")
endif()
file(GLOB_RECURSE _content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
# The page's copy of content/: JSON without indentation, no READMEs (cmake/web/pack-content.py).
find_program(FLATWALK_PYTHON3 python3 REQUIRED)
set(FW_WEB_CONTENT "${CMAKE_BINARY_DIR}/web-content")
add_custom_command(
  OUTPUT "${FW_WEB_CONTENT}.stamp"
  COMMAND "${FLATWALK_PYTHON3}" "${PROJECT_SOURCE_DIR}/cmake/web/pack-content.py" "${PROJECT_SOURCE_DIR}/content"
          "${FW_WEB_CONTENT}" "${FW_WEB_CONTENT}.stamp"
  DEPENDS ${_content} "${PROJECT_SOURCE_DIR}/cmake/web/pack-content.py"
  VERBATIM)
add_custom_target(fw_web_content DEPENDS "${FW_WEB_CONTENT}.stamp")
set_property(TARGET flatwalk PROPERTY SOURCES "${PROJECT_SOURCE_DIR}/app/web/WebMain.cpp")
# The renderer rasterises that cut-down TrueType file at start-up (16 KB gzipped) rather than load
# content/Font/ui.font (91 KB gzipped), which the page's content copy leaves out.
target_compile_definitions(flatwalk PRIVATE FLATWALK_PAGE_FONT="${_font}")
set_target_properties(flatwalk PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${FW_WEB_PAGE}")
target_link_options(flatwalk PRIVATE
  -sENVIRONMENT=web -lidbfs.js
  "SHELL:--preload-file ${FW_WEB_CONTENT}@/content"
  "SHELL:--preload-file ${FW_WEB_FONT}@${_font}"
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  # SDL's audio driver calls emscripten's autoResumeAudioContext and dynCall from its inline
  # scripts (opening the device, feeding it); their names start with "$", which no shell quoting
  # passes through, so they are listed in a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/cmake/web/library-funcs.txt"
  # The renderer uses WebGL 2's core alone; enabling every extension the browser offers when the
  # context is made (emscripten's default) asks the browser for each of them before the first frame.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
  -sINITIAL_MEMORY=64MB)
set_property(TARGET flatwalk APPEND PROPERTY LINK_DEPENDS "${FW_WEB_CONTENT}.stamp" "${FW_WEB_FONT}"
             "${PROJECT_SOURCE_DIR}/cmake/web/library-funcs.txt")
add_dependencies(flatwalk fw_web_font fw_web_content)
# flatwalk.html, the gzip copies and page-sizes.txt, remade whenever the program is relinked.
add_custom_command(
  OUTPUT "${FW_WEB_PAGE}/flatwalk.html" "${FW_WEB_PAGE}/page-sizes.txt"
  COMMAND "${CMAKE_COMMAND}" -DPAGE=${FW_WEB_PAGE} -DTEMPLATE=${PROJECT_SOURCE_DIR}/app/web/flatwalk.html.in
          -DWEBDIR=${PROJECT_SOURCE_DIR}/app/web -P "${PROJECT_SOURCE_DIR}/cmake/web/WebPage.cmake"
  DEPENDS flatwalk "${PROJECT_SOURCE_DIR}/app/web/flatwalk.html.in" "${PROJECT_SOURCE_DIR}/cmake/web/WebPage.cmake"
          "${PROJECT_SOURCE_DIR}/app/web/sw.js.in" "${PROJECT_SOURCE_DIR}/app/web/manifest.webmanifest"
          "${PROJECT_SOURCE_DIR}/app/web/icons/icon-192.png" "${PROJECT_SOURCE_DIR}/app/web/icons/icon-512.png"
  VERBATIM)
add_custom_target(flatwalk_page ALL DEPENDS "${FW_WEB_PAGE}/flatwalk.html")
