# Turns the packed data folder's sounds from WAV into Ogg Vorbis, which the resource store finds under the
# same path and the engine decodes alike: the sounds are most of the download, and Vorbis makes them about a
# seventh of the size. Run as: cmake -DOGGENC=... -DDIR=... -P PackSounds.cmake
file(GLOB_RECURSE sounds "${DIR}/*.wav")
foreach(wav ${sounds})
  string(REGEX REPLACE "\\.wav$" ".ogg" ogg "${wav}")
  execute_process(COMMAND "${OGGENC}" --quiet --quality 4 --output "${ogg}" "${wav}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "oggenc failed on ${wav}")
  endif()
  file(REMOVE "${wav}")
endforeach()
