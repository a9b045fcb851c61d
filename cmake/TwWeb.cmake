# The WebAssembly build with Debian's emscripten (configure with emcmake, or `make web`).
# Header-only libraries are taken from the system one folder at a time, never the whole of
# /usr/include, whose C library headers would shadow emscripten's.
set(tw_system_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${tw_system_headers}")
foreach(lib nlohmann stb)
  if(NOT EXISTS "${tw_system_headers}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${tw_system_headers}/${lib}" SYMBOLIC)
  endif()
endforeach()
add_library(tw_web_system_headers INTERFACE)
target_include_directories(tw_web_system_headers SYSTEM INTERFACE "${tw_system_headers}")

# Exceptions are caught in a few places (bad outside input); emscripten turns catching off by default.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)

# Routines hand control straight to the routine that awaited them (symmetric transfer), which
# WebAssembly compiles only with tail calls (browsers from 2023 on: Chrome 112, Firefox 121,
# Safari 18.2). The experimental coroutine header is this toolchain's only one; its warning says so.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# Only those hand-overs may be tail calls. This toolchain also turns ordinary calls in tail
# position into tail calls, and when such a call passes a struct by value it hands over a copy
# in the caller's frame, freed as the call is made: the callee's own locals then overwrite it
# (a Color forwarded by ShapePainter::FillRect came out as garbage and the shape vanished).
add_compile_options(-fno-optimize-sibling-calls)

# The rasteriser's spans in WebAssembly SIMD (Chrome 91, Firefox 89, Safari 16.4): every browser
# with the tail calls above has it, so the page needs no second, scalar build.
add_compile_options(-msimd128)
add_link_options(-msimd128)

# Where the assets live inside the page's file system.
set(TW_ASSETS_DIR "/assets")
set(TW_FONT_FILES "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
