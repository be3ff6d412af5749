# Runs the headless configurator twice over a fresh data folder and checks its log: the
# first run builds the default scooter, the second restores nothing (the first left an
# empty selection, so no autosave), and both end Ready with the indicator released.
file(REMOVE_RECURSE ${DATA})
foreach(run 1 2)
  execute_process(COMMAND ${PROGRAM} --headless --frames 30 --data-dir ${DATA}
                          --content-dir ${CONTENT} --production-server ${SERVER}
                  RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit code ${rc}\n${log}")
  endif()
  foreach(expected
      "ALL PRODUCTS: 15"
      "ALL CATEGORIES: 9"
      "ALL BRANDS: 3"
      "Decks: 2\nHeadsets: 1\nForks: 2\nBars: 2\nClamps: 2\nGrips: 1\nWheels: 2\nGriptapes: 1\nCompression: 1\n"
      "CreateStartScooter()"
      "Start-up state after 30 frames: Ready, loading indicator count 0")
    string(FIND "${log}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "run ${run}: missing \"${expected}\" in\n${log}")
    endif()
  endforeach()
endforeach()
if(NOT EXISTS ${DATA}/newusersettings)
  message(FATAL_ERROR "the pause did not write newusersettings")
endif()
if(EXISTS ${DATA}/newautosave)
  message(FATAL_ERROR "an empty selection must leave no newautosave")
endif()
