# Fails when a file includes a header of a layer it may not see, or a reusable layer names the
# game. Bottom up: the host sees only itself; the framework (navigation, popups, widgets) the
# host; the catalogue (levels/) the framework; the board the catalogue; the solver (puzzle/) the
# catalogue and the host only, so the level tool needs no framework; ads the framework, never the
# game's progress; progress the board, the solver and ads; the game's screens everything below
# them; game/ wires it all together.
# Quoted and angled includes are both read: src/ is on the include path either way.
# Run: cmake -DSOURCE_DIR=<repo>/src -P IncludeBoundary.cmake
# layer|allowed,prefixes
set(rules
  "host|host/"
  "framework|framework/,host/"
  "levels|levels/,framework/,host/"
  "board|board/,levels/,framework/,host/"
  "puzzle|puzzle/,levels/,host/"
  "ads|ads/,framework/,host/"
  "progress|progress/,ads/,puzzle/,board/,levels/,framework/,host/"
  "screens|screens/,progress/,ads/,puzzle/,board/,levels/,framework/,host/"
  "game|game/,screens/,progress/,ads/,puzzle/,board/,levels/,framework/,host/")
set(layers "")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE "\\|.*$" "" layer "${rule}")
  list(APPEND layers "${layer}")
endforeach()
list(JOIN layers "|" layer_regex)

set(violations "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 allowed)
  string(REPLACE "," "|" allowed_regex "${allowed}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      # A system header in angles is not ours; a quoted one always names its layer.
      if(line MATCHES "include[ \t]*<" AND NOT header MATCHES "^(${layer_regex})/")
        continue()
      endif()
      if(NOT header MATCHES "^(${allowed_regex})")
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        list(APPEND violations "${rel} includes \"${header}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
# The reusable layers name no game type either, not even by a forward declaration, which no
# include would show.
foreach(layer IN ITEMS host framework ads)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" named REGEX "Tanglewire::|namespace[ \t]+(Larkspur::)?Tanglewire")
    foreach(line IN LISTS named)
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      string(STRIP "${line}" line)
      list(APPEND violations "${rel} names the game: ${line}")
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layers that reach above themselves:\n  ${text}")
endif()
message(STATUS "Every layer keeps to what it may see.")
