# Plays song 9 for 20 rows three times through the real desktop host: by
# --autoplay, and by lane keys with the key names of a QWERTY and of a
# Dvorak layout on the same scancodes. All three must end with the same
# score, tiles and rows; the key runs must have held long tiles and taken
# double rows with both keys. Each run stops itself at its row count; the frame
# budget only bounds a run that cannot get there (the note samples load in real
# time while headless frames run as fast as they can). Arguments: KEYRUN, RES, WORK.
set(results)
foreach(mode autoplay qwerty dvorak)
  file(REMOVE_RECURSE ${WORK}/${mode})
  execute_process(
    COMMAND ${KEYRUN} ${mode} 20 --headless --window 72x128 --song 9 --seed 3 --frames 40000
            --resources ${RES} --data-dir ${WORK}/${mode}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REGEX MATCH "result score ([0-9]+) tiles ([0-9]+) rows ([0-9]+) long ([0-9]+) double ([0-9]+)"
         line "${out}")
  if(NOT rc EQUAL 0 OR NOT line)
    message(FATAL_ERROR "${mode} run failed (${rc}): ${out}\n${err}")
  endif()
  message(STATUS "${mode}: ${line}")
  set(score_${mode} "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
  set(long_${mode} ${CMAKE_MATCH_4})
  set(double_${mode} ${CMAKE_MATCH_5})
endforeach()
foreach(mode qwerty dvorak)
  if(NOT score_${mode} STREQUAL score_autoplay)
    message(FATAL_ERROR "${mode} keys scored ${score_${mode}}, autoplay ${score_autoplay} (score tiles rows)")
  endif()
  if(long_${mode} LESS 1 OR double_${mode} LESS 1)
    message(FATAL_ERROR "${mode} run held no long tile or took no double row")
  endif()
endforeach()
message(STATUS "lane keys play as autoplay does: ${score_autoplay}")
