# Every third-party library comes from a Debian -dev package (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
# Debian's config-mode Bullet package names a library it does not ship; use pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(fw_stb INTERFACE)
target_include_directories(fw_stb INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(fw_stb INTERFACE ${STB_LIBRARY})
# zlib's fastest deflate writes screenshots ten times faster than stb's writer (the web build has
# no zlib and keeps stb's).
find_package(ZLIB REQUIRED)
# The PNG writer deflates bands of rows on several threads.
target_link_libraries(fw_stb INTERFACE ZLIB::ZLIB Threads::Threads)
target_compile_definitions(fw_stb INTERFACE FLATWALK_HAVE_ZLIB=1)

if(FLATWALK_TESTS)
  find_package(GTest REQUIRED)
endif()
if(FLATWALK_BENCH)
  find_package(benchmark REQUIRED)
endif()
