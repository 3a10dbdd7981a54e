# Read by cpack before it makes a package. Every file in the package carries the sources'
# time stamp (release_info.cmake's rule: the newest changelog entry's day), not the clock's,
# so that the same sources give the same package. Without the file utility or dpkg-shlibdeps,
# CPack's Debian generator fails with no hint, or quietly declares none of the libraries
# the program needs; so either is an error here, naming the Debian package to install.
include(${CPACK_SPRITEBURST_SOURCE_DIR}/cmake/release_info.cmake)
spriteburst_source_date_epoch(${CPACK_SPRITEBURST_SOURCE_DIR} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(SPRITEBURST_FILE_TOOL file)
  if(NOT SPRITEBURST_FILE_TOOL)
    message(FATAL_ERROR "Making the Debian package needs the file utility: apt-get install file")
  endif()
  find_program(SPRITEBURST_SHLIBDEPS dpkg-shlibdeps)
  if(NOT SPRITEBURST_SHLIBDEPS)
    message(FATAL_ERROR "Making the Debian package needs dpkg-shlibdeps: apt-get install dpkg-dev")
  endif()
endif()
