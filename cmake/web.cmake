# The WebAssembly build (Debian's emscripten), included from the top CMakeLists when EMSCRIPTEN.
# The libraries come from scripts/web-deps, built as static archives; their packages name the
# static targets differently from the desktop's shared ones, so the names the game links are
# made here. The page, the preloaded content and fonts, and the browser flags are set on the
# game target by sevenstep_web_program below.

# The web C++ library has no floating-point charconv (see engine/core/float_chars.h); the
# sequence code's symmetric transfer becomes a true tail call, so nested sequences do not grow
# the stack (WebAssembly tail calls: Chrome 112 and later).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

foreach(pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static"
             "SDL2_mixer::SDL2_mixer;SDL2_mixer::SDL2_mixer-static"
             "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static")
  list(GET pair 0 wanted)
  list(GET pair 1 static)
  if(NOT TARGET ${wanted} AND TARGET ${static})
    add_library(${wanted} INTERFACE IMPORTED)
    set_target_properties(${wanted} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
  endif()
endforeach()
# The archives' own pkg-config lists are not used on the web: FreeType follows SDL2_ttf here.
find_package(Freetype QUIET)
if(TARGET Freetype::Freetype)
  set_property(TARGET SDL2_ttf::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES Freetype::Freetype)
endif()

set(SEVENSTEP_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf, preloaded into the page")

# SDL2 calls these from its own JavaScript; this emscripten links them only when asked. (A file,
# since the make and shell quoting of a leading '$' differ.)
file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# sevenstep_web_program(TARGET): the game as a page. The content folder and the two fonts are
# packed into sevenstep.data beside the page and mounted where the desktop build finds them
# (content/ next to the program, the fonts at their Debian path).
function(sevenstep_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/app/web/shell.html"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${SEVENSTEP_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${SEVENSTEP_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    -lidbfs.js -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS
    -sEXPORTED_FUNCTIONS=_main,_sevenstep_frames,_sevenstep_scene,_sevenstep_where,_sevenstep_hero,_sevenstep_position,_sevenstep_text
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
endfunction()

# sevenstep_node_program(TARGET): a test or benchmark run by node, reading the build machine's
# files (the content folder) through node's file system and its environment.
function(sevenstep_node_program target)
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/node_env.js" -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
                      -sTOTAL_STACK=5242880 -sEXIT_RUNTIME=1)
endfunction()

# The engine's unit tests that make sense in a browser's engine (serial, core, skeleton, input),
# run under node: the float text round trips and the save texts included.
# Called from the top CMakeLists once sevenstep_link exists.
option(SEVENSTEP_WEB_TESTS "Build the engine's unit tests for node" OFF)
function(sevenstep_web_unit_tests)
  if(NOT SEVENSTEP_WEB_TESTS)
    return()
  endif()
  find_package(GTest REQUIRED)
  file(GLOB WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/core/*.cpp tests/serial/*.cpp tests/skeleton/*.cpp
       tests/input/*.cpp)
  add_executable(sevenstep_web_tests ${WEB_TEST_SOURCES} tests/content_env.cpp)
  sevenstep_link(sevenstep_web_tests GTest::gtest GTest::gtest_main)
  sevenstep_node_program(sevenstep_web_tests)
endfunction()
