# The web build's dependencies (the `web` preset, Debian's emscripten). It defines the same targets
# that Dependencies.cmake finds on the desktop, so engine/, game/, app/ and tests/ build unchanged:
#
# - SDL2, Bullet, SQLite, fmt and spdlog are compiled here from Debian's source packages, which
#   scripts/web-setup unpacks once into a cache folder (FLATWALK_DEBSRC). emscripten's own ports
#   would download their sources, and Debian's emscripten has a frozen cache that refuses to.
# - Header-only libraries come from Debian's -dev packages through a folder of links to their
#   include folders: /usr/include itself would mix glibc's headers into the wasm build.
# - GoogleTest is compiled from Debian's googletest sources (/usr/src/googletest).
#
# Link options of the test programs and of the page are set in WebTargets.cmake, once every
# target exists.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/Web.cmake is for the web preset (Emscripten toolchain)")
endif()

# --- where things are ---------------------------------------------------------------------
if(DEFINED ENV{FLATWALK_DEBSRC})
  set(_debsrc_default "$ENV{FLATWALK_DEBSRC}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_debsrc_default "$ENV{XDG_CACHE_HOME}/flatwalk/debsrc")
else()
  set(_debsrc_default "$ENV{HOME}/.cache/flatwalk/debsrc")
endif()
set(FLATWALK_DEBSRC "${_debsrc_default}" CACHE PATH "Unpacked Debian source packages (scripts/web-setup)")
set(FLATWALK_HOST_INCLUDE "/usr/include" CACHE PATH "Include folder of the host's Debian -dev packages")

# fw_web_source_tree(<package> <var>): the newest unpacked tree of a source package.
function(fw_web_source_tree PKG OUT)
  file(GLOB _trees LIST_DIRECTORIES true "${FLATWALK_DEBSRC}/${PKG}/*")
  set(_dirs)
  foreach(t IN LISTS _trees)
    if(IS_DIRECTORY "${t}")
      list(APPEND _dirs "${t}")
    endif()
  endforeach()
  if(NOT _dirs)
    message(FATAL_ERROR "web: Debian's source package '${PKG}' is not in ${FLATWALK_DEBSRC}; run scripts/web-setup")
  endif()
  list(SORT _dirs COMPARE NATURAL)
  list(GET _dirs -1 _newest)
  set(${OUT} "${_newest}" PARENT_SCOPE)
endfunction()

fw_web_source_tree(libsdl2 SDL2_SRC)
fw_web_source_tree(bullet BULLET_SRC)
fw_web_source_tree(sqlite3 SQLITE_SRC)
fw_web_source_tree(fmtlib FMT_SRC)
fw_web_source_tree(spdlog SPDLOG_SRC)
message(STATUS "web: SDL2 from ${SDL2_SRC}")
message(STATUS "web: Bullet from ${BULLET_SRC}")
message(STATUS "web: SQLite from ${SQLITE_SRC}")

# Node runs the test programs. Its fetch cannot load a .wasm from a file path, and emscripten's
# default emulator line passes a flag that Node 20 rejects: name the command ourselves.
find_program(FLATWALK_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR "${FLATWALK_NODE};--no-experimental-fetch")
# emscripten's JS optimiser needs Debian's acorn module, which lives outside Node's own path.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Exceptions are caught (a bad content file is an error line, not the end of the program), and
# memory grows past the 16 MB default. Every object file and every link agrees on both.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# --- header-only libraries from Debian's -dev packages --------------------------------------
set(FW_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${FW_WEB_INCLUDE}")
foreach(pair "nlohmann;nlohmann/json.hpp;nlohmann-json3-dev"
             "fmt;fmt/format.h;libfmt-dev"
             "spdlog;spdlog/spdlog.h;libspdlog-dev"
             "CLI;CLI/CLI.hpp;libcli11-dev"
             "stb;stb/stb_truetype.h;libstb-dev")
  list(GET pair 0 _dir)
  list(GET pair 1 _probe)
  list(GET pair 2 _pkg)
  if(NOT EXISTS "${FLATWALK_HOST_INCLUDE}/${_probe}")
    message(FATAL_ERROR "web: ${FLATWALK_HOST_INCLUDE}/${_probe} is missing; install Debian's ${_pkg} (scripts/setup)")
  endif()
  if(NOT EXISTS "${FW_WEB_INCLUDE}/${_dir}")
    file(CREATE_LINK "${FLATWALK_HOST_INCLUDE}/${_dir}" "${FW_WEB_INCLUDE}/${_dir}" SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${FW_WEB_INCLUDE}")

# fmt and spdlog are compiled once from Debian's source packages, against the -dev packages'
# headers (the same versions). Their header-only modes would compile both libraries again into
# every one of our files, which more than doubles the time of the whole web build.
add_library(fw_web_fmt STATIC "${FMT_SRC}/src/format.cc" "${FMT_SRC}/src/os.cc")
target_include_directories(fw_web_fmt SYSTEM PUBLIC "${FW_WEB_INCLUDE}")
target_compile_options(fw_web_fmt PRIVATE -w)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
target_link_libraries(fmt::fmt INTERFACE fw_web_fmt)

# async.cpp holds the registry's periodic worker too; the engine never starts either thread.
set(_spdlog_src)
foreach(f spdlog.cpp stdout_sinks.cpp color_sinks.cpp file_sinks.cpp cfg.cpp async.cpp)
  list(APPEND _spdlog_src "${SPDLOG_SRC}/src/${f}")
endforeach()
add_library(fw_web_spdlog STATIC ${_spdlog_src})
target_include_directories(fw_web_spdlog SYSTEM PUBLIC "${FW_WEB_INCLUDE}")
target_compile_definitions(fw_web_spdlog PUBLIC SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
target_link_libraries(fw_web_spdlog PUBLIC fw_web_fmt)
target_compile_options(fw_web_spdlog PRIVATE -w)
add_library(spdlog::spdlog INTERFACE IMPORTED GLOBAL)
target_link_libraries(spdlog::spdlog INTERFACE fw_web_spdlog)

add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${FW_WEB_INCLUDE}")

# stb: Debian ships the implementations in libstb.so; here one file compiles the ones we use.
set(_stb_impl "${CMAKE_BINARY_DIR}/web-stb/stb_impl.c")
file(WRITE "${_stb_impl}.in" [=[
/* Implementations of the stb headers the engine uses (desktop builds link Debian's libstb). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
]=])
configure_file("${_stb_impl}.in" "${_stb_impl}" COPYONLY)
add_library(fw_stb STATIC "${_stb_impl}")
target_include_directories(fw_stb SYSTEM PUBLIC "${FW_WEB_INCLUDE}" "${FW_WEB_INCLUDE}/stb")
target_compile_options(fw_stb PRIVATE -w)

# --- SQLite: an amalgamation of Debian's tree without what the settings store never uses -----
# The store runs CREATE TABLE, INSERT OR REPLACE, DELETE, SELECT, a transaction and a few
# PRAGMAs. Triggers, views, CTEs, window functions, virtual tables, ALTER, ANALYZE, EXPLAIN,
# foreign keys, upserts, compound selects, CHECK, AUTOINCREMENT, generated columns, JSON and date
# functions, UTF-16, tracing, authorisation, shared cache and incremental blobs are left out: more
# than a third of SQLite's code. Features that change the grammar only come out of an amalgamation
# made with them (SQLite's own make, in the build folder, from the tree scripts/web-setup
# unpacked); the file format is untouched. One thread, no extensions; otherwise Debian's defaults.
if(NOT EXISTS "${SQLITE_SRC}/sqlite3.c")
  message(FATAL_ERROR "web: ${SQLITE_SRC}/sqlite3.c is missing; run scripts/web-setup")
endif()
set(FW_WEB_SQLITE_OMIT
  TRIGGER VIEW CTE WINDOWFUNC VIRTUALTABLE ALTERTABLE ANALYZE REINDEX EXPLAIN FOREIGN_KEY AUTOVACUUM
  UPSERT COMPOUND_SELECT CHECK AUTOINCREMENT GENERATED_COLUMNS JSON DATETIME_FUNCS UTF16 TRACE
  AUTHORIZATION SHARED_CACHE INCRBLOB DECLTYPE PROGRESS_CALLBACK COMPLETE GET_TABLE TCL_VARIABLE
  INTROSPECTION_PRAGMAS LOAD_EXTENSION DEPRECATED)
set(_sqlite_defs SQLITE_THREADSAFE=0 SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_MAX_EXPR_DEPTH=0
                 SQLITE_LIKE_DOESNT_MATCH_BLOBS)
set(_sqlite_opts "")
foreach(o IN LISTS FW_WEB_SQLITE_OMIT)
  list(APPEND _sqlite_defs SQLITE_OMIT_${o})
  string(APPEND _sqlite_opts " -DSQLITE_OMIT_${o}")
endforeach()
set(_sqlite_dir "${CMAKE_BINARY_DIR}/web-sqlite-amalgamation")
find_program(FLATWALK_TCLSH NAMES tclsh tclsh8.6 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(
  OUTPUT "${_sqlite_dir}/sqlite3.c"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_sqlite_dir}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${_sqlite_dir}"
  COMMAND sh -c "cd '${_sqlite_dir}' && env -u CC -u CFLAGS '${SQLITE_SRC}/configure' --disable-tcl >configure.log 2>&1 && make sqlite3.c OPTS='${_sqlite_opts}' >make.log 2>&1 || { tail -n 20 '${_sqlite_dir}'/*.log; exit 1; }"
  DEPENDS "${SQLITE_SRC}/sqlite3.c" "${PROJECT_SOURCE_DIR}/cmake/Web.cmake"
  COMMENT "web: SQLite's amalgamation without the features the settings store never uses"
  VERBATIM)
configure_file("${SQLITE_SRC}/sqlite3.h" "${CMAKE_BINARY_DIR}/web-sqlite/sqlite3.h" COPYONLY)
add_library(fw_web_sqlite STATIC "${_sqlite_dir}/sqlite3.c")
target_include_directories(fw_web_sqlite SYSTEM PUBLIC "${CMAKE_BINARY_DIR}/web-sqlite")
target_compile_definitions(fw_web_sqlite PRIVATE ${_sqlite_defs})
target_compile_options(fw_web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 INTERFACE IMPORTED GLOBAL)
target_link_libraries(SQLite::SQLite3 INTERFACE fw_web_sqlite)

# --- Bullet: the three libraries the engine uses ----------------------------------------------
# Through Bullet's own unity files, which include every source file of each library once: three
# compiles instead of 153 take a tenth of the time, and the code compiled is the same.
set(_bullet_src "${BULLET_SRC}/src/btLinearMathAll.cpp" "${BULLET_SRC}/src/btBulletCollisionAll.cpp"
                "${BULLET_SRC}/src/btBulletDynamicsAll.cpp")
add_library(fw_web_bullet STATIC ${_bullet_src})
target_include_directories(fw_web_bullet SYSTEM PUBLIC "${BULLET_SRC}/src")
target_compile_options(fw_web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::BULLET INTERFACE fw_web_bullet)

# --- SDL2: the sources SDL's own build picks for Emscripten -----------------------------------
# SDL's CMake configure runs hundreds of try-compiles under emcc (minutes); the list below is
# what it selects, with SDL_config_emscripten.h (threads, haptics and HIDAPI off).
set(_sdl "${SDL2_SRC}/src")
file(GLOB _sdl_src
  ${_sdl}/*.c ${_sdl}/atomic/*.c ${_sdl}/audio/*.c ${_sdl}/cpuinfo/*.c ${_sdl}/dynapi/*.c
  ${_sdl}/events/*.c ${_sdl}/file/*.c ${_sdl}/joystick/*.c ${_sdl}/haptic/*.c ${_sdl}/libm/*.c
  ${_sdl}/locale/*.c ${_sdl}/misc/*.c ${_sdl}/power/*.c ${_sdl}/render/*.c ${_sdl}/render/*/*.c
  ${_sdl}/sensor/*.c ${_sdl}/stdlib/*.c ${_sdl}/thread/*.c ${_sdl}/timer/*.c ${_sdl}/video/*.c
  ${_sdl}/video/yuv2rgb/*.c
  ${_sdl}/audio/disk/*.c ${_sdl}/audio/dummy/*.c ${_sdl}/audio/emscripten/*.c
  ${_sdl}/filesystem/emscripten/*.c ${_sdl}/haptic/dummy/*.c ${_sdl}/joystick/emscripten/*.c
  ${_sdl}/loadso/dlopen/*.c ${_sdl}/locale/emscripten/*.c ${_sdl}/misc/emscripten/*.c
  ${_sdl}/power/emscripten/*.c ${_sdl}/sensor/dummy/*.c ${_sdl}/thread/generic/*.c
  ${_sdl}/timer/unix/*.c ${_sdl}/video/emscripten/*.c)
# The software blitters give way to stand-ins that refuse (cmake/web/SdlNoBlit.c): the game never
# blits a surface, and they would be a tenth of the page's code.
list(FILTER _sdl_src EXCLUDE REGEX "/video/(SDL_blit[^/]*|SDL_RLEaccel)\\.c$")
list(APPEND _sdl_src "${PROJECT_SOURCE_DIR}/cmake/web/SdlNoBlit.c")
add_library(fw_web_sdl2 STATIC ${_sdl_src})
# A plain -I, not -isystem: emcc puts its own SDL 1 headers (sysroot/include/SDL) on the system
# include path, ahead of every -isystem folder, and SDL.h must be SDL 2's.
target_include_directories(fw_web_sdl2 PUBLIC "${SDL2_SRC}/include")
target_include_directories(fw_web_sdl2 PRIVATE "${_sdl}")
target_compile_options(fw_web_sdl2 PRIVATE -w)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2 INTERFACE fw_web_sdl2)

# GL: emscripten's GLES 3 headers and its WebGL 2 library stand in for epoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# --- GoogleTest from Debian's sources ---------------------------------------------------------
if(FLATWALK_TESTS)
  set(GTEST_SRC "/usr/src/googletest" CACHE PATH "Debian's googletest sources (libgtest-dev)")
  if(NOT EXISTS "${GTEST_SRC}/googletest/src/gtest-all.cc")
    message(FATAL_ERROR "web: ${GTEST_SRC}/googletest/src/gtest-all.cc is missing; install libgtest-dev")
  endif()
  add_library(fw_web_gtest STATIC "${GTEST_SRC}/googletest/src/gtest-all.cc"
                                  "${GTEST_SRC}/googlemock/src/gmock-all.cc")
  target_include_directories(fw_web_gtest SYSTEM PUBLIC
    "${GTEST_SRC}/googletest/include" "${GTEST_SRC}/googlemock/include")
  target_include_directories(fw_web_gtest PRIVATE "${GTEST_SRC}/googletest" "${GTEST_SRC}/googlemock")
  target_compile_definitions(fw_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  add_library(fw_web_gtest_main STATIC "${GTEST_SRC}/googletest/src/gtest_main.cc")
  target_link_libraries(fw_web_gtest_main PUBLIC fw_web_gtest)
  add_library(GTest::gtest INTERFACE IMPORTED GLOBAL)
  target_link_libraries(GTest::gtest INTERFACE fw_web_gtest)
  add_library(GTest::gmock INTERFACE IMPORTED GLOBAL)
  target_link_libraries(GTest::gmock INTERFACE fw_web_gtest)
  add_library(GTest::gtest_main INTERFACE IMPORTED GLOBAL)
  target_link_libraries(GTest::gtest_main INTERFACE fw_web_gtest_main)
endif()
