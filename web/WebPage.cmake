# The web page: index.html, index.js, index.wasm and index.data (the assets) in the build folder.
# The clips synthesised by the desktop build's audiosynth come from NUBBO_WEB_AUDIO.
set(NUBBO_WEB_AUDIO "" CACHE PATH "the folder of the synthesised clips (<desktop build>/assets/audio)")
if(NOT EXISTS "${NUBBO_WEB_AUDIO}")
  message(FATAL_ERROR "no synthesised clips in \"${NUBBO_WEB_AUDIO}\": the desktop build makes them (make web does)")
endif()
add_executable(nubbo_web src/app/main.cpp)
set_target_properties(nubbo_web PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_libraries(nubbo_web PRIVATE app)
set(web ${CMAKE_SOURCE_DIR}/web)
set(NUBBO_WEB_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf)
target_link_options(nubbo_web PRIVATE
  # The frame loop yields to the browser once a frame (Window::WaitForNextFrame).
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  # What SDL's browser backend calls in Emscripten's own JavaScript library (read from a
  # file: their names start with a dollar sign, which the shell would take).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl-library-functions.json
  # The assets as the desktop reads them; the sound recipes are replaced by their clips.
  # (SHELL: keeps each flag with its value: CMake would merge repeated flags.)
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/audio/sfx"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/audio/music"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/audio/kits"
  "SHELL:--exclude-file '*README.md'"
  "SHELL:--preload-file ${NUBBO_WEB_AUDIO}@/assets/audio"
  "SHELL:--preload-file ${NUBBO_WEB_FONT}@${NUBBO_WEB_FONT}"
  # The package is compressed, each file unpacked when read; the HTML is not minified
  # (Debian's emscripten 3.1.6 fails in its HTML minifier).
  -sLZ4=1 -sMINIFY_HTML=0
  "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/page.js")
set_property(TARGET nubbo_web APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/page.js)
