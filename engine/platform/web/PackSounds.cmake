# Turns the packed data folder's sounds from WAV into Ogg Vorbis, which the resource store finds under the
# same path and the engine decodes alike: the sounds are most of the download, and Vorbis makes them about a
# seventh of the size. Run as: cmake -DOGGENC=... -DDIR=... -P PackSounds.cmake
file(GLOB_RECURSE sounds "${DIR}/*.wav")
# The music loop is the largest sound and plays under the others: it takes a lower quality than the effects,
# whose attacks need the higher one.
foreach(wav ${sounds})
  string(REGEX REPLACE "\\.wav$" ".ogg" ogg "${wav}")
  set(quality 3)
  if(wav MATCHES "/Music/")
    set(quality 1)
  endif()
  execute_process(COMMAND "${OGGENC}" --quiet --quality ${quality} --output "${ogg}" "${wav}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "oggenc failed on ${wav}")
  endif()
  file(REMOVE "${wav}")
endforeach()
