# The page: tanglewire.js + .wasm + .data (assets and fonts) next to our own index.html, its
# script, the web app manifest, icons and a service worker that lists every file for offline play.
set(TW_WEB_OUT_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page is assembled")
set(tw_page_dir "${CMAKE_SOURCE_DIR}/src/host/web/page")

set_target_properties(tanglewire PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TW_WEB_OUT_DIR}")
# SHELL: keeps the repeated option from being folded into one.
set(tw_preload "SHELL:--preload-file ${TW_ASSETS_SOURCE_DIR}@/assets")
foreach(font IN LISTS TW_FONT_FILES)
  get_filename_component(font_name "${font}" NAME)
  list(APPEND tw_preload "SHELL:--preload-file ${font}@/fonts/${font_name}")
endforeach()
target_link_options(tanglewire PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency"
  ${tw_preload})
file(GLOB_RECURSE tw_asset_files CONFIGURE_DEPENDS "${TW_ASSETS_SOURCE_DIR}/*")
set_property(TARGET tanglewire APPEND PROPERTY LINK_DEPENDS ${tw_asset_files})

file(GLOB tw_page_files CONFIGURE_DEPENDS "${tw_page_dir}/*.html" "${tw_page_dir}/*.js" "${tw_page_dir}/*.webmanifest")
file(GLOB tw_icon_files CONFIGURE_DEPENDS "${tw_page_dir}/icons/*.png")
# The page's own files are copied after the link, so an edit to one of them alone relinks too.
set_property(TARGET tanglewire APPEND PROPERTY LINK_DEPENDS ${tw_page_files} ${tw_icon_files} "${tw_page_dir}/sw.js.in")
add_custom_command(TARGET tanglewire POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${TW_WEB_OUT_DIR}/icons"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${tw_page_files} "${TW_WEB_OUT_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${tw_icon_files} "${TW_WEB_OUT_DIR}/icons"
  COMMAND "${CMAKE_COMMAND}" -DOUT=${TW_WEB_OUT_DIR} -DTEMPLATE=${tw_page_dir}/sw.js.in
    -P "${CMAKE_SOURCE_DIR}/cmake/TwServiceWorker.cmake"
  VERBATIM)
