# The page: tanglewire.js + .wasm + .data (assets and fonts) next to our own index.html, its
# script, the web app manifest, icons and a service worker that lists every file for offline play.
# The music is not in the .data: the page fetches it after its first frame from assets/.
set(TW_WEB_OUT_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page is assembled")
set(tw_page_dir "${CMAKE_SOURCE_DIR}/src/host/web/page")

set_target_properties(tanglewire PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TW_WEB_OUT_DIR}")
# Debian's Python, which has python3-fonttools; a pyenv or venv first on the PATH may not.
set(tw_page_python /usr/bin/python3)
set(tw_page_assets "${CMAKE_SOURCE_DIR}/tools/web/page_assets.py")
set(tw_page_built "${CMAKE_BINARY_DIR}/page-assets")
# Files under assets/ the page fetches after its first frame: the game's file system holds only
# their heads, and late.json names them for the page's script.
set(TW_WEB_LATE_ASSETS "sounds/music.mp3")

# SHELL: keeps the repeated option from being folded into one.
set(tw_preload "SHELL:--preload-file ${TW_ASSETS_SOURCE_DIR}@/assets")
set(tw_page_outputs "${tw_page_built}/late/late.json")
foreach(late IN LISTS TW_WEB_LATE_ASSETS)
  list(APPEND tw_preload "SHELL:--exclude-file ${TW_ASSETS_SOURCE_DIR}/${late}"
    "SHELL:--preload-file ${tw_page_built}/late/${late}@/assets/${late}")
  list(APPEND tw_page_outputs "${tw_page_built}/late/${late}")
  list(APPEND tw_late_sources "${TW_ASSETS_SOURCE_DIR}/${late}")
endforeach()
list(APPEND tw_preload "SHELL:--preload-file ${tw_page_built}/late/late.json@/late.json")
add_custom_command(OUTPUT ${tw_page_outputs}
  COMMAND ${tw_page_python} ${tw_page_assets} late --assets ${TW_ASSETS_SOURCE_DIR} --out ${tw_page_built}/late
    ${TW_WEB_LATE_ASSETS}
  DEPENDS ${tw_page_assets} ${tw_late_sources} VERBATIM)

# The fonts cut down to the letters of the shipped languages; the whole fonts without fontTools.
execute_process(COMMAND ${tw_page_python} -c "import fontTools.subset" RESULT_VARIABLE tw_no_fonttools
  OUTPUT_QUIET ERROR_QUIET)
set(tw_subset_fonts "")
foreach(font IN LISTS TW_FONT_FILES)
  get_filename_component(font_name "${font}" NAME)
  if(tw_no_fonttools)
    list(APPEND tw_preload "SHELL:--preload-file ${font}@/fonts/${font_name}")
  else()
    list(APPEND tw_preload "SHELL:--preload-file ${tw_page_built}/fonts/${font_name}@/fonts/${font_name}")
    list(APPEND tw_subset_fonts "${tw_page_built}/fonts/${font_name}")
  endif()
endforeach()
if(tw_no_fonttools)
  message(WARNING "python3-fonttools is missing: the page ships the whole fonts (scripts/install-deps adds it)")
else()
  add_custom_command(OUTPUT ${tw_subset_fonts}
    COMMAND ${tw_page_python} ${tw_page_assets} fonts --out ${tw_page_built}/fonts ${TW_FONT_FILES}
    DEPENDS ${tw_page_assets} ${TW_FONT_FILES} VERBATIM)
  list(APPEND tw_page_outputs ${tw_subset_fonts})
endif()
add_custom_target(tw_page_assets DEPENDS ${tw_page_outputs})
add_dependencies(tanglewire tw_page_assets)
target_link_options(tanglewire PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency"
  ${tw_preload})
file(GLOB_RECURSE tw_asset_files CONFIGURE_DEPENDS "${TW_ASSETS_SOURCE_DIR}/*")
set_property(TARGET tanglewire APPEND PROPERTY LINK_DEPENDS ${tw_asset_files} ${tw_page_outputs})

file(GLOB tw_page_files CONFIGURE_DEPENDS "${tw_page_dir}/*.html" "${tw_page_dir}/*.js" "${tw_page_dir}/*.webmanifest")
file(GLOB tw_icon_files CONFIGURE_DEPENDS "${tw_page_dir}/icons/*.png")
# The page's own files are copied after the link, so an edit to one of them alone relinks too.
set_property(TARGET tanglewire APPEND PROPERTY LINK_DEPENDS ${tw_page_files} ${tw_icon_files} "${tw_page_dir}/sw.js.in")
# The late files whole, at the address the page fetches them from (before the service worker's list).
set(tw_copy_late "")
foreach(late IN LISTS TW_WEB_LATE_ASSETS)
  get_filename_component(late_dir "${TW_WEB_OUT_DIR}/assets/${late}" DIRECTORY)
  list(APPEND tw_copy_late COMMAND "${CMAKE_COMMAND}" -E make_directory "${late_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${TW_ASSETS_SOURCE_DIR}/${late}" "${late_dir}")
endforeach()
add_custom_command(TARGET tanglewire POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${TW_WEB_OUT_DIR}/icons"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${tw_page_files} "${TW_WEB_OUT_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${tw_icon_files} "${TW_WEB_OUT_DIR}/icons"
  ${tw_copy_late}
  COMMAND "${CMAKE_COMMAND}" -DOUT=${TW_WEB_OUT_DIR} -DTEMPLATE=${tw_page_dir}/sw.js.in
    -P "${CMAKE_SOURCE_DIR}/cmake/TwServiceWorker.cmake"
  VERBATIM)
