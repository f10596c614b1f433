# The content tool that writes the sample pack: a folder of real samples
# gives a pack the game reads (checked by the note player's tests), and a
# folder it cannot pack is refused with a message and a non-zero status,
# leaving no pack and no half-written file behind.
# Run with -DSAMPLEPACK=<tool> -DRES=<resource tree> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/broken ${WORK}/good)

function(expect_refused name folder status fragment)
  execute_process(COMMAND ${SAMPLEPACK} ${folder} ${WORK}/${name}.pack
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL ${status})
    message(FATAL_ERROR "${name}: exit status ${rc}, expected ${status} (${err})")
  endif()
  if(NOT err MATCHES "${fragment}")
    message(FATAL_ERROR "${name}: the message \"${err}\" does not say \"${fragment}\"")
  endif()
  if(EXISTS ${WORK}/${name}.pack OR EXISTS ${WORK}/${name}.pack.part)
    message(FATAL_ERROR "${name}: a pack was left behind")
  endif()
endfunction()

expect_refused(empty ${WORK}/empty 1 "no .mp3 samples in")
expect_refused(missing ${WORK}/not-there 1 "no .mp3 samples in")
file(COPY ${RES}/music/c3.mp3 DESTINATION ${WORK}/broken)
file(WRITE ${WORK}/broken/d3.mp3 "ID3 but no audio at all")
expect_refused(broken ${WORK}/broken 1 "d3.mp3 is no MP3 that decodes to sound")

execute_process(COMMAND ${SAMPLEPACK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: samplepack")
  message(FATAL_ERROR "no arguments: exit status ${rc}, message \"${err}\"")
endif()

file(COPY "${RES}/music/c3.mp3" "${RES}/music/#c1.mp3" DESTINATION ${WORK}/good)
execute_process(COMMAND ${SAMPLEPACK} ${WORK}/good ${WORK}/good.pack
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "2 samples")
  message(FATAL_ERROR "two samples: exit status ${rc}: ${out}${err}")
endif()
file(READ ${WORK}/good.pack magic LIMIT 8 HEX)
if(NOT magic STREQUAL "43564e4f54455300" OR EXISTS ${WORK}/good.pack.part)  # "CVNOTES\0"
  message(FATAL_ERROR "two samples: no sound pack written (${magic})")
endif()
# Written again over itself (as a rebuild does), it is the same file.
file(SHA256 ${WORK}/good.pack first)
execute_process(COMMAND ${SAMPLEPACK} ${WORK}/good ${WORK}/good.pack RESULT_VARIABLE rc OUTPUT_QUIET)
file(SHA256 ${WORK}/good.pack second)
if(NOT rc EQUAL 0 OR NOT first STREQUAL second)
  message(FATAL_ERROR "the pack of the same samples differs from one run to the next")
endif()
file(REMOVE_RECURSE ${WORK})
