# The Windows program as Windows users get software: spriteburst.exe with its icon and its
# version, in a zip (make_zip.cmake) and an installer (makensis) that hold it, its picture,
# the licence, a read-me, and the licences of what is linked into the .exe.

# The icon, drawn from the menu entry's SVG at the sizes Explorer shows; the largest is kept
# as PNG, as Windows Vista and later read it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/org.example.spriteburst.svg)
set(icon_pngs "")
foreach(size 16 24 32 48 256)
  add_custom_command(OUTPUT icon-${size}.png
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o icon-${size}.png ${icon_svg}
    DEPENDS ${icon_svg})
  list(APPEND icon_pngs icon-${size}.png)
endforeach()
set(SPRITEBURST_ICO ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.ico)
add_custom_command(OUTPUT spriteburst.ico
  COMMAND ${ICOTOOL} -c -o spriteburst.ico icon-16.png icon-24.png icon-32.png icon-48.png -r icon-256.png
  DEPENDS ${icon_pngs}
  COMMENT "Drawing the program's icon")
add_custom_target(windows_icon DEPENDS spriteburst.ico)

set(SPRITEBURST_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.manifest)
configure_file(spriteburst.manifest.in ${SPRITEBURST_MANIFEST} @ONLY)
configure_file(spriteburst.rc.in spriteburst.rc @ONLY)
target_sources(spriteburst PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/spriteburst.rc TARGET_DIRECTORY spriteburst
  PROPERTIES OBJECT_DEPENDS "${SPRITEBURST_ICO};${SPRITEBURST_MANIFEST}")
add_dependencies(spriteburst windows_icon)

# What is linked into the .exe asks for its licence to travel with it: SDL 1.2's LGPL, with
# where its source is (scripts/build-windows keeps both beside the SDL it built), and the
# MinGW-w64 runtime's notices, as Debian's package of it gathers them.
set(sdl_licence ${SPRITEBURST_SDL_PREFIX}/share/licences/SDL/COPYING)
set(sdl_version_file ${SPRITEBURST_SDL_PREFIX}/share/licences/SDL/VERSION)
set(mingw_notices /usr/share/doc/mingw-w64-${CMAKE_SYSTEM_PROCESSOR}-dev/copyright)
foreach(file ${sdl_licence} ${sdl_version_file} ${mingw_notices})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "The Windows zip needs ${file}: scripts/build-windows provides it")
  endif()
endforeach()
file(STRINGS ${sdl_version_file} SPRITEBURST_SDL_VERSION LIMIT_COUNT 1)
# SDL's source package, as the release publishes it beside the zip, one file a line.
file(GLOB sdl_source_files RELATIVE ${SPRITEBURST_SDL_PREFIX}/share/licences/SDL/source
  ${SPRITEBURST_SDL_PREFIX}/share/licences/SDL/source/libsdl1.2_*)
list(SORT sdl_source_files)
if(NOT sdl_source_files MATCHES "\\.dsc")
  message(FATAL_ERROR "The Windows zip names SDL's source package, which scripts/build-windows keeps in "
    "${SPRITEBURST_SDL_PREFIX}/share/licences/SDL/source: it is not there")
endif()
list(JOIN sdl_source_files "\n    " SPRITEBURST_SDL_SOURCE_FILES)

# Text for Windows users, with the line ends Notepad has always shown, gathered afresh in zip/
# at each configure, so that a text no longer written is no longer packaged; each is named in
# windows_texts, for the installer.
file(REMOVE_RECURSE ${CMAKE_CURRENT_BINARY_DIR}/zip)
set(windows_texts "")
function(spriteburst_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/zip/${destination} "${text}")
  set(windows_texts ${windows_texts} ${destination} PARENT_SCOPE)
endfunction()
configure_file(README-Windows.txt.in README-Windows.txt @ONLY)
configure_file(SDL-1.2-source.txt.in SDL-1.2-source.txt @ONLY)
spriteburst_windows_text(${CMAKE_CURRENT_BINARY_DIR}/README-Windows.txt README.txt)
spriteburst_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
spriteburst_windows_text(${sdl_licence} licences/SDL-1.2-LGPL-2.1.txt)
spriteburst_windows_text(${CMAKE_CURRENT_BINARY_DIR}/SDL-1.2-source.txt licences/SDL-1.2-source.txt)
spriteburst_windows_text(${mingw_notices} licences/mingw-w64-runtime.txt)

# The installer (makensis, which scripts/build-windows runs) holds the zip's files, each
# written and removed by name; the lines it is given for them are made here from one list.
find_program(MAKENSIS makensis REQUIRED)
set(SPRITEBURST_SETUP ${CMAKE_BINARY_DIR}/spriteburst-${PROJECT_VERSION}-win32-setup.exe)
set(setup_sources $<TARGET_FILE:spriteburst> ${CMAKE_BINARY_DIR}/particle.bmp)
set(setup_names spriteburst.exe particle.bmp)
foreach(text ${windows_texts})
  list(APPEND setup_sources ${CMAKE_CURRENT_BINARY_DIR}/zip/${text})
  list(APPEND setup_names ${text})
endforeach()
set(SPRITEBURST_SETUP_FILES "")
set(SPRITEBURST_SETUP_REMOVALS "")
set(setup_folders "")
set(output_folder "")
foreach(source name IN ZIP_LISTS setup_sources setup_names)
  get_filename_component(folder "${name}" DIRECTORY)
  string(REPLACE "/" "\\" windows_name "${name}")
  set(windows_folder "$INSTDIR")
  if(folder)
    string(REPLACE "/" "\\" windows_folder "$INSTDIR\\${folder}")
    list(APPEND setup_folders "${windows_folder}")
  endif()
  if(NOT windows_folder STREQUAL output_folder)
    string(APPEND SPRITEBURST_SETUP_FILES "  SetOutPath \"${windows_folder}\"\n")
    set(output_folder "${windows_folder}")
  endif()
  string(APPEND SPRITEBURST_SETUP_FILES "  File \"${source}\"\n")
  string(APPEND SPRITEBURST_SETUP_REMOVALS "  Delete \"$INSTDIR\\${windows_name}\"\n")
endforeach()
list(REMOVE_DUPLICATES setup_folders)
list(REVERSE setup_folders)  # the deepest first
foreach(folder ${setup_folders})
  string(APPEND SPRITEBURST_SETUP_REMOVALS "  RMDir \"${folder}\"\n")
endforeach()
configure_file(spriteburst.nsi.in spriteburst.nsi.configured @ONLY)
file(GENERATE OUTPUT spriteburst.nsi INPUT ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.nsi.configured)
add_custom_command(OUTPUT ${SPRITEBURST_SETUP}
  COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.nsi
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.nsi ${setup_sources} ${SPRITEBURST_ICO}
  COMMENT "Making the installer, ${SPRITEBURST_SETUP}")
add_custom_target(windows_setup ALL DEPENDS ${SPRITEBURST_SETUP})

install(TARGETS spriteburst RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/particle.bmp DESTINATION .)
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/zip/ DESTINATION .)

# The zip: what is installed above, in one folder named for the version, made anew by every
# build (its time stamp follows the sources', which a commit changes).
set(SPRITEBURST_ZIP ${CMAKE_BINARY_DIR}/spriteburst-${PROJECT_VERSION}-win32.zip)
add_custom_target(windows_zip ALL
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DFOLDER=spriteburst-${PROJECT_VERSION}-win32 -DZIP=${SPRITEBURST_ZIP}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/make_zip.cmake
  COMMENT "Making the zip, ${SPRITEBURST_ZIP}")
add_dependencies(windows_zip spriteburst particle_picture)
