# "corvelle --import" with a file that is not MIDI and with a missing file:
# each run stops before the game starts with a message naming the file and
# why, exits non-zero, and copies nothing into the data folder's songs/.
# Arguments: CORVELLE, RES, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/notes.mid "these are words, not a MIDI file\n")
foreach(case "notes.mid|not a MIDI file" "missing.mid|there is no such file")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 why)
  execute_process(
    COMMAND ${CORVELLE} --headless --frames 5 --import ${WORK}/${name}
            --resources ${RES} --data-dir ${WORK}/data
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "--import ${name} exited 0: ${out}\n${err}")
  endif()
  if(NOT err MATCHES "${name} cannot be imported: [^\n]*${why}")
    message(FATAL_ERROR "--import ${name}: no message saying \"${why}\": ${err}")
  endif()
  file(GLOB copied ${WORK}/data/songs/*)
  if(copied)
    message(FATAL_ERROR "--import ${name} left files in songs/: ${copied}")
  endif()
endforeach()
