# A whole fresh installation through the corvelle executable: the built-in
# player walks the first launch (consent, the first song through its bonus
# rows, the gift, a reward song, the results, home), then a second launch on
# the same data folder goes straight home with the player's state kept.
# Frames of each step are written to FRAMES/first-launch and
# FRAMES/second-launch. Takes CORVELLE, RES, WORK and FRAMES.
file(REMOVE_RECURSE ${WORK} ${FRAMES}/first-launch ${FRAMES}/second-launch)

function(run_game out_var shots frames)
  execute_process(
    COMMAND ${CORVELLE} --headless --autoplay --miss-after 25 --ads unavailable --seed 1
            --data-dir ${WORK}/data --shots ${shots} --frames ${frames} --resources ${RES}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "corvelle ended with ${status}:\n${out}${err}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

# The steps of the first launch, in this order.
run_game(first ${FRAMES}/first-launch 9000)
set(rest "${first}")
foreach(step
    "event consent_show" "guide: frame [0-9]+: accepts the consent" "event consent_accept"
    "event first_song_enter" "guide: frame [0-9]+: plays the first song" "event first_song_play"
    "guide: frame [0-9]+: the first song's bonus rows" "event first_song_over"
    "guide: frame [0-9]+: starts a reward song" "event first_song_reward_play"
    "guide: frame [0-9]+: lets the relive offer run out"
    "guide: frame [0-9]+: goes home from the results" "guide: frame [0-9]+: home\n")
  string(REGEX MATCH "${step}.*" found "${rest}")
  if(found STREQUAL "")
    message(FATAL_ERROR "first launch: no \"${step}\" after the steps before it:\n${first}")
  endif()
  string(SUBSTRING "${found}" 1 -1 rest)
endforeach()

string(REGEX MATCH "corvelle: home: [^\n]*" home "${first}")
if(NOT home MATCHES "diamonds ([0-9]+), signed in today yes \\(1 days\\), first song played yes, consent given yes")
  message(FATAL_ERROR "first launch: the home scene found ${home}")
endif()
if(CMAKE_MATCH_1 LESS 10)
  message(FATAL_ERROR "first launch: the gift's 10 diamonds are missing: ${home}")
endif()
file(GLOB shots ${FRAMES}/first-launch/*.png)
list(LENGTH shots count)
if(NOT count EQUAL 8)
  message(FATAL_ERROR "first launch: ${count} frames of 8 in ${FRAMES}/first-launch")
endif()

# The second launch: straight home, nothing asked, everything kept.
run_game(second ${FRAMES}/second-launch 400)
foreach(absent "event consent_show" "event first_song_enter" "guide: frame [0-9]+: accepts")
  if(second MATCHES "${absent}")
    message(FATAL_ERROR "second launch: \"${absent}\" again:\n${second}")
  endif()
endforeach()
string(REGEX MATCH "corvelle: home: [^\n]*" home2 "${second}")
if(NOT home2 STREQUAL home)
  message(FATAL_ERROR "second launch: ${home2}\nfirst launch ended with: ${home}")
endif()
message(STATUS "${home}")
