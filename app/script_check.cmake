# Plays a script in the headless configurator over a fresh data folder (its screenshots are
# written in WORKDIR) and fails with the script's own message when a command fails.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND ${PROGRAM} --headless --script ${SCRIPT} --data-dir ${DATA}
                        --content-dir ${CONTENT} --production-server ${SERVER}
                WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}\n${log}")
endif()
foreach(shot ${SHOTS})
  if(NOT EXISTS ${WORKDIR}/${shot})
    message(FATAL_ERROR "the script wrote no ${shot}")
  endif()
endforeach()
