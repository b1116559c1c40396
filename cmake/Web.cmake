# The browser build (Emscripten, included only then): stand-ins for the desktop's system
# packages, the helper that swaps a library's desktop backend files for the web ones, and the
# page's compile and link options. SDL2 and its add-ons, libsndfile, libsoxr and kissfft are not
# used here; the web files under Engine/platform/web/ take their place.

set(TAMSINE_WEB_DIR ${CMAKE_SOURCE_DIR}/Engine/platform/web)

# Header-only packages of the build machine (nlohmann-json3-dev, libstb-dev) are seen through a
# folder of their own, so that no other header under /usr/include shadows Emscripten's.
set(TAMSINE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TAMSINE_WEB_INCLUDE})
foreach(pkg nlohmann stb)
  if(NOT EXISTS /usr/include/${pkg})
    message(FATAL_ERROR "The web build needs /usr/include/${pkg} (Tools/web.sh installs nlohmann-json3-dev and libstb-dev)")
  endif()
  if(NOT EXISTS ${TAMSINE_WEB_INCLUDE}/${pkg})
    file(CREATE_LINK /usr/include/${pkg} ${TAMSINE_WEB_INCLUDE}/${pkg} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TAMSINE_WEB_INCLUDE})
# The page runs on one thread: the audio device is pulled by the frame loop.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Replaces `desktop_files` (paths relative to the calling folder) of `target` with the .cpp files
# of Engine/platform/web/<subdir>/.
function(tamsine_web_sources target subdir)
  get_target_property(srcs ${target} SOURCES)
  foreach(f ${ARGN})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  file(GLOB web_srcs CONFIGURE_DEPENDS ${TAMSINE_WEB_DIR}/${subdir}/*.cpp)
  set_property(TARGET ${target} PROPERTY SOURCES ${srcs} ${web_srcs})
  target_include_directories(${target} SYSTEM PRIVATE ${TAMSINE_WEB_INCLUDE})
endfunction()

# Emscripten's clang names GCC's local-shadowing warning differently.
get_target_property(web_warnings tamsine_warnings INTERFACE_COMPILE_OPTIONS)
list(TRANSFORM web_warnings REPLACE "^-Wshadow=local$" "-Wshadow-uncaptured-local")
set_property(TARGET tamsine_warnings PROPERTY INTERFACE_COMPILE_OPTIONS ${web_warnings})
# and warns of things GCC does not (typeid of an expression with side effects, which we mean).
list(APPEND web_warnings -Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)
set_property(TARGET tamsine_warnings PROPERTY INTERFACE_COMPILE_OPTIONS ${web_warnings})

# Standard headers that the libc++ of Debian's Emscripten lacks or keeps incomplete.
include_directories(SYSTEM ${TAMSINE_WEB_DIR}/compat)

# A routine that awaits another hands control over with a symmetric transfer, which clang needs
# WebAssembly tail calls for (every browser of the last years runs them). Only those calls become
# tail calls: LLVM 14 turns ordinary calls in tail position into wrong code there (rotated
# pictures lost their place and angle), so its sibling-call optimisation stays off.
add_compile_options(-mtail-call -fno-optimize-sibling-calls)
add_link_options(-mtail-call)
