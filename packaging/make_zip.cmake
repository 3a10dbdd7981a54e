# Makes the Windows zip from what the build installs, the same bytes from any builder: run as
#   cmake -DBUILD_DIR=DIR -DSOURCE_DIR=DIR -DFOLDER=NAME -DZIP=FILE -P make_zip.cmake
# The files are installed into a folder named FOLDER, given plain permissions and the sources'
# time stamp (release_info.cmake's rule, asked when the zip is made), and zipped by Info-ZIP's zip in name order, with no extra fields (which would carry
# the builder's user and group ids) and no entries for folders: neither the file system's
# order nor the builder's user, umask or time zone changes a byte.
foreach(variable BUILD_DIR SOURCE_DIR FOLDER ZIP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_zip.cmake needs -D${variable}=...")
  endif()
endforeach()
include(${SOURCE_DIR}/cmake/release_info.cmake)
spriteburst_source_date_epoch(${SOURCE_DIR} EPOCH)
find_program(ZIP_TOOL zip)
find_program(TOUCH_TOOL touch)
if(NOT ZIP_TOOL)
  message(FATAL_ERROR "Making the Windows zip needs Info-ZIP's zip: apt-get install zip")
endif()

get_filename_component(stage ${ZIP}.stage ABSOLUTE)
file(REMOVE_RECURSE ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${FOLDER}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)
foreach(file ${files})
  file(CHMOD ${stage}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND ${TOUCH_TOOL} -h -d @${EPOCH} ${stage}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
list(JOIN files "\n" listed)
file(WRITE ${stage}.list "${listed}\n")
file(REMOVE ${ZIP})
# A zip keeps local times: UTC's, everywhere.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_TOOL} -X -D -q -9 ${ZIP} -@
  WORKING_DIRECTORY ${stage} INPUT_FILE ${stage}.list COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${stage}.list)
