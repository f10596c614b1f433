# Run options the game cannot honour are refused before any window opens:
# each run below must exit non-zero with its message and leave no frame
# behind. Arguments: CORVELLE, RES, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(cases
  "unknown song ID 99999|--song|99999"
  "unknown theme plaid|--song|9|--theme|plaid"
  "unknown theme plaid|--theme|plaid"
  "--song wants a song ID|--song|0"
  "--miss-after is for the built-in player|--song|9|--miss-after|3")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" words "${case}")
  list(POP_FRONT words expected)
  math(EXPR n "${n} + 1")
  set(frame ${WORK}/frame-${n}.png)
  execute_process(COMMAND ${CORVELLE} --headless --frames 30 --screenshot ${frame}
                          --resources ${RES} --data-dir ${WORK}/data ${words}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${words}: accepted (exit 0): ${out}${err}")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${words}: exit ${rc} without \"${expected}\": ${out}${err}")
  endif()
  if(EXISTS ${frame})
    message(FATAL_ERROR "${words}: refused, but a frame was drawn")
  endif()
endforeach()
message(STATUS "${n} runs refused before any window opened")
