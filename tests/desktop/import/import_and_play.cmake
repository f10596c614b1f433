# "corvelle --import" of a MIDI file (format 1: a conductor track with a
# tempo change, a melody with chords, a bass and a drum track) into a fresh
# data folder: it is copied into songs/ and its song ID printed; a second
# import of the same file copies nothing; then "--song ID --autoplay" plays
# the song into its results, an own-song ID no file gives is refused, and
# the run's replay plays back the same.
# Arguments: CORVELLE, RES, FIXTURE, WORK.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CORVELLE} --headless --frames 5 --import ${FIXTURE}
          --resources ${RES} --data-dir ${WORK}/data
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "is imported as [^\n]*songs/Garden_Song.mid \\(song ID ([0-9]+)\\)")
  message(FATAL_ERROR "--import failed (${rc}): ${out}\n${err}")
endif()
set(id ${CMAKE_MATCH_1})
if(NOT EXISTS ${WORK}/data/songs/Garden_Song.mid)
  message(FATAL_ERROR "--import copied nothing into songs/")
endif()

execute_process(
  COMMAND ${CORVELLE} --headless --frames 5 --import ${FIXTURE}
          --resources ${RES} --data-dir ${WORK}/data
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(GLOB copies ${WORK}/data/songs/*)
list(LENGTH copies count)
if(NOT rc EQUAL 0 OR NOT out MATCHES "already in the song list" OR NOT count EQUAL 1)
  message(FATAL_ERROR "a second --import (${rc}, ${count} files): ${out}\n${err}")
endif()

execute_process(
  COMMAND ${CORVELLE} --headless --song ${id} --autoplay --miss-after 40 --frames 2400 --seed 1
          --ads unavailable --resources ${RES} --data-dir ${WORK}/data
          --screenshot ${WORK}/results.png
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(all "${out}${err}")
if(NOT rc EQUAL 0 OR NOT all MATCHES "event song_${id}_score = [1-9]" OR NOT EXISTS ${WORK}/results.png)
  message(FATAL_ERROR "--song ${id} did not reach its results (${rc}): ${out}\n${err}")
endif()

# An ID in the own songs' range that no file gives is refused.
math(EXPR other "${id} + 1")
execute_process(
  COMMAND ${CORVELLE} --headless --song ${other} --frames 5
          --resources ${RES} --data-dir ${WORK}/data
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "unknown song ID ${other} .*no file in [^\n]*songs/ gives that song")
  message(FATAL_ERROR "--song ${other} was not refused (${rc}): ${out}\n${err}")
endif()

# The run's replay plays back the same: the song's MIDI file comes along
# from the player's data folder; without the file there it is refused.
file(GLOB replays ${WORK}/data/replays/replay-*.txt)
list(LENGTH replays count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the --song ${id} run wrote ${count} replays")
endif()
execute_process(
  COMMAND ${CORVELLE} --headless --replay ${replays} --resources ${RES} --data-dir ${WORK}/data
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES "the same as the recorded run")
  message(FATAL_ERROR "the replay of song ${id} did not play back the same (${rc}): ${out}\n${err}")
endif()
execute_process(
  COMMAND ${CORVELLE} --headless --replay ${replays} --resources ${RES}
          --data-dir ${WORK}/no-songs
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT err MATCHES "song ${id} is one of the player's own songs, and no file in [^\n]*no-songs/songs gives it")
  message(FATAL_ERROR "the replay without the song's file was not refused (${rc}): ${out}\n${err}")
endif()
