# The web build's libraries: the same ones as the desktop's, built for WebAssembly from
# Debian's source packages into NUBBO_WEB_SYSROOT by scripts/web-deps.sh, under the
# names the rest of the build links.
set(NUBBO_WEB_SYSROOT "" CACHE PATH "where scripts/web-deps.sh installed the libraries built for the web")
if(NOT EXISTS "${NUBBO_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in \"${NUBBO_WEB_SYSROOT}\": run `make web`, which builds them first")
endif()
set(web_lib ${NUBBO_WEB_SYSROOT}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${NUBBO_WEB_SYSROOT}/include/SDL2)
# Companions before what they use, for the static link.
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a
  ${web_lib}/libSDL2_image.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2.a)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${NUBBO_WEB_SYSROOT}/include)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${web_lib}/libsqlite3.a)
add_library(GIF::GIF INTERFACE IMPORTED)
target_link_libraries(GIF::GIF INTERFACE ${web_lib}/libgif.a)
add_library(PkgConfig::IMAGEQUANT INTERFACE IMPORTED)
target_link_libraries(PkgConfig::IMAGEQUANT INTERFACE ${web_lib}/libimagequant.a)
add_library(PkgConfig::ZSTD INTERFACE IMPORTED)
target_link_libraries(PkgConfig::ZSTD INTERFACE ${web_lib}/libzstd.a)
add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d INTERFACE ${NUBBO_WEB_SYSROOT}/include)
target_link_libraries(box2d::box2d INTERFACE ${web_lib}/libbox2d.a)
# Header-only, from the desktop's Debian package, copied into the sysroot. Some engine headers
# include it, and the desktop finds it in /usr/include: the web build looks in the sysroot everywhere.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
include_directories(SYSTEM ${NUBBO_WEB_SYSROOT}/include)
# The page has no threads: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions carry the game's data errors; Emscripten ignores them unless asked.
# Its own bundled SDL headers stay out of the include path.
add_compile_options(-fexceptions -sUSE_SDL=0)
add_link_options(-fexceptions -sUSE_SDL=0)
