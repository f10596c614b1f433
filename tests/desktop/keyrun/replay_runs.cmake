# Records two runs through the real desktop host (autoplay through song 9,
# and autoplay that misses after 6 rows), plays each replay back headless
# and expects the same score, rows and end state; then damaged, truncated,
# newer-format and wrong-song copies must be refused, and no replay run may
# touch the data folder it was given. Arguments: CORVELLE, KEYRUN, RES, WORK.
function(run_corvelle out_var rc_var)
  execute_process(COMMAND ${CORVELLE} --resources ${RES} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${rc_var} ${rc} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(untouched ${WORK}/player-data)
foreach(kind autoplay miss)
  if(kind STREQUAL "miss")
    # Played until the miss ends the run, however long the note samples
    # take to load (the run's start waits for them).
    execute_process(COMMAND ${KEYRUN} autoplay 100000 --headless --song 9 --miss-after 6
                            --frames 20000 --seed 4 --resources ${RES} --data-dir ${WORK}/${kind}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  else()
    run_corvelle(out rc --headless --song 9 --autoplay --frames 700 --seed 4
                 --data-dir ${WORK}/${kind})
  endif()
  file(GLOB replays ${WORK}/${kind}/replays/replay-*.txt)
  list(LENGTH replays count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "${kind} run (${rc}) wrote ${count} replays: ${out}")
  endif()
  file(READ ${replays} text)
  string(REGEX MATCH "result score ([0-9]+) crowns ([0-9]+) tiles ([0-9]+) rows ([0-9]+) state ([a-z]+)"
         recorded "${text}")
  run_corvelle(out rc --headless --replay ${replays} --data-dir ${untouched})
  set(expect "score ${CMAKE_MATCH_1}, crowns ${CMAKE_MATCH_2}, tiles ${CMAKE_MATCH_3}, rows ${CMAKE_MATCH_4}, state ${CMAKE_MATCH_5}")
  set(state_${kind} "${CMAKE_MATCH_5}")
  string(FIND "${out}" "${expect}" at)
  string(FIND "${out}" "the same as the recorded run" same)
  if(NOT rc EQUAL 0 OR at EQUAL -1 OR same EQUAL -1)
    message(FATAL_ERROR "${kind} replay (${rc}) did not end as recorded (${expect}):\n${out}")
  endif()
  string(REGEX MATCH "tap margins[^\n]*" margins "${out}")
  message(STATUS "${kind}: ${expect}; ${margins}")
  set(replay_${kind} ${replays})
endforeach()
if(NOT state_miss STREQUAL "over" OR NOT state_autoplay STREQUAL "playing")
  message(FATAL_ERROR "the runs ended ${state_autoplay} and ${state_miss}, not playing and over")
endif()

# Bad copies of the first replay.
file(READ ${replay_autoplay} good)
string(REGEX REPLACE "[^\n]*\n[^\n]*\nend\n$" "" truncated "${good}")
string(REPLACE "corvelle-replay 1" "corvelle-replay 7" newer "${good}")
string(REGEX REPLACE "song 9 [0-9a-f]+" "song 9 0000000000000000" wrong_song "${good}")
string(REGEX REPLACE "song 9 " "song 999 " unknown_song "${good}")
string(REPLACE "touch began" "touch begun" damaged "${good}")
foreach(bad truncated newer wrong_song unknown_song damaged)
  file(WRITE ${WORK}/${bad}.txt "${${bad}}")
endforeach()
set(reason_truncated "refused: truncated")
set(reason_newer "refused: made by a newer Corvelle (format 7")
set(reason_wrong_song "refused: song 9 is not the one the run was recorded with")
set(reason_unknown_song "refused: unknown song ID 999")
set(reason_damaged "refused: line ")
foreach(bad truncated newer wrong_song unknown_song damaged)
  run_corvelle(out rc --headless --replay ${WORK}/${bad}.txt --data-dir ${untouched})
  string(FIND "${out}" "${reason_${bad}}" at)
  if(NOT rc EQUAL 2 OR at EQUAL -1)
    message(FATAL_ERROR "${bad} replay (${rc}) not refused with \"${reason_${bad}}\":\n${out}")
  endif()
endforeach()
if(EXISTS ${untouched})
  message(FATAL_ERROR "a replay run touched the data folder it was given")
endif()
