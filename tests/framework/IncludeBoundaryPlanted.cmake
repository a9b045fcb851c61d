# Holds the include check to its word: on a copy of the sources it passes, and with an upward
# include planted in every layer (and the game named in the reusable ones) it fails and names
# each of them.
# Run: cmake -DSOURCE_DIR=<repo>/src -DWORK_DIR=<scratch> -DCHECK=<IncludeBoundary.cmake> -P IncludeBoundaryPlanted.cmake
set(copy "${WORK_DIR}/src")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${copy}" FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")

function(run_check out_result out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${copy} -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The unplanted copy must pass first:\n${text}")
endif()

# file in the copy|planted line|what the check must say of that file
set(plants
  "host/ui/Planted.h|#include \"framework/log/Logger.h\"|includes \"framework/log/Logger.h\""
  "framework/popups/Planted.cpp|#include \"levels/CellPos.h\"|includes \"levels/CellPos.h\""
  "levels/Planted.h|#include <board/GameGrid.h>|includes \"board/GameGrid.h\""
  "board/Planted.cpp|  #  include \"progress/GameManager.h\"|includes \"progress/GameManager.h\""
  "puzzle/Planted.h|#include \"framework/log/Logger.h\"|includes \"framework/log/Logger.h\""
  "puzzle/cli/Planted.cpp|#include \"board/GameGrid.h\"|includes \"board/GameGrid.h\""
  "ads/Planted.cpp|#include \"progress/GameManager.h\"|includes \"progress/GameManager.h\""
  "ads/Planted.h|#include \"screens/game/TopBar.h\"|includes \"screens/game/TopBar.h\""
  "progress/Planted.cpp|#include \"screens/game/TopBar.h\"|includes \"screens/game/TopBar.h\""
  "screens/game/Planted.h|#include \"game/scene/GameScene.h\"|includes \"game/scene/GameScene.h\""
  "game/Planted.cpp|#include \"tests/support/LogCapture.h\"|includes \"tests/support/LogCapture.h\""
  "framework/events/Planted.h|namespace Larkspur::Tanglewire { class GameGrid }|names the game: namespace Larkspur::Tanglewire { class GameGrid }"
  "host/scene/Planted.cpp|void Draw(const Tanglewire::GameGrid&)|names the game: void Draw(const Tanglewire::GameGrid&)")
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  get_filename_component(dir "${copy}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${copy}/${file}" "#pragma once\n#include <vector>\n${line}\n")
endforeach()

run_check(result text)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed with upward includes planted:\n${text}")
endif()
set(missed "")
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 2 said)
  string(FIND "${text}" "${file} ${said}" at)
  if(at EQUAL -1)
    list(APPEND missed "${file} ${said}")
  endif()
endforeach()
if(missed)
  list(JOIN missed "\n  " missed_text)
  message(FATAL_ERROR "The check did not name:\n  ${missed_text}\nIt said:\n${text}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "Every planted include is caught.")
