# tts_copy_data(OUTPUT...): the step that makes these converted data files
# copies them from the same place in the build folder TTS_DATA_FROM instead.
# A sanitized build's converters take minutes over what a release build has
# already made; the files are the same, and their stamps are kept to the
# nanosecond, since a kit's stamps tell an image from its text.
function(tts_copy_data)
  set(_dirs "")
  set(_sources "")
  set(_copies "")
  foreach(_out ${ARGN})
    file(RELATIVE_PATH _rel ${CMAKE_BINARY_DIR} ${_out})
    get_filename_component(_dir ${_out} DIRECTORY)
    list(APPEND _dirs ${_dir})
    list(APPEND _sources ${TTS_DATA_FROM}/${_rel})
    list(APPEND _copies COMMAND cp -p ${TTS_DATA_FROM}/${_rel} ${_out})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  add_custom_command(OUTPUT ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dirs}
    ${_copies}
    DEPENDS ${_sources}
    COMMENT "Copying converted data from ${TTS_DATA_FROM}"
    VERBATIM)
endfunction()
