# Two runs of the scenario runner with one settings folder: what the first run
# keeps, the second finds; a third with a fresh folder starts as always.
# -DRUNNER=... -DDIR=<scenario folder> -DWORK=<a folder of the test's own>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/config")
foreach(step first_run second_run)
    execute_process(COMMAND "${RUNNER}" --settings "${WORK}/config" "${DIR}/settings/${step}.scn" RESULT_VARIABLE rc
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${step}: status ${rc}\n${out}${err}")
    endif()
endforeach()
if(NOT EXISTS "${WORK}/config/smithchart/smithchart.conf")
    message(FATAL_ERROR "no settings file in the folder given to the runner")
endif()
execute_process(COMMAND "${RUNNER}" "${DIR}/settings/fresh_run.scn" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fresh_run: status ${rc}\n${out}${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
