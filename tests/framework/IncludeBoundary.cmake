# Fails when a file of a lower layer includes a header of a higher one. The host sees only
# itself; the framework (navigation, popups, widgets) sees itself and the host, never the game's
# screens, ads or scene assembly.
# Run: cmake -DSOURCE_DIR=<repo>/src -P IncludeBoundary.cmake
# layer|allowed,prefixes
set(rules
  "host|host/"
  "framework|framework/,host/")
set(violations "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 allowed)
  string(REPLACE "," "|" allowed_regex "${allowed}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "^(${allowed_regex})")
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        list(APPEND violations "${rel} includes \"${header}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that run up a layer:\n  ${text}")
endif()
message(STATUS "Every include stays in its layer.")
