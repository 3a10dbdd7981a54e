# What spriteburst is, said once: a summary and a paragraph, from which the build fills the
# Debian package, the metainfo, the menu entry, the man page, the Windows read-me, the .exe's
# and the installer's descriptions, and the page. Their figures are the code's: the window's
# size (src/app/window.h), the pool's size and the frames of its cycle, one more than a
# particle's lifetime (src/particles/particles.h).
#   SPRITEBURST_SUMMARY      "burst of ... frames", with no article and no full stop, as a
#                            Debian synopsis must be; SPRITEBURST_SUMMARY_TITLE begins with a
#                            capital, as a menu's comment and AppStream's summary do
#   SPRITEBURST_DESCRIPTION  the paragraph, on one line; SPRITEBURST_DESCRIPTION_WRAPPED at
#                            72 columns, for plain text

# The integer constant NAME that FILE defines as "const int NAME = VALUE;", into VARIABLE.
function(spriteburst_code_constant file name variable)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${file} line REGEX "^const int ${name} = [0-9]+;")
  if(NOT line MATCHES "= ([0-9]+)")
    message(FATAL_ERROR "${file} defines no \"const int ${name} = VALUE;\", which the description states")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
endfunction()

spriteburst_code_constant(src/particles/particles.h PARTICLE_COUNT SPRITEBURST_PARTICLE_COUNT)
spriteburst_code_constant(src/particles/particles.h PARTICLE_LIFETIME lifetime)
math(EXPR SPRITEBURST_CYCLE_FRAMES "${lifetime} + 1")
spriteburst_code_constant(src/app/window.h WINDOW_WIDTH window_width)
spriteburst_code_constant(src/app/window.h WINDOW_HEIGHT window_height)

set(SPRITEBURST_SUMMARY
  "burst of ${SPRITEBURST_PARTICLE_COUNT} OpenGL point sprites that return every ${SPRITEBURST_CYCLE_FRAMES} frames")
string(SUBSTRING "${SPRITEBURST_SUMMARY}" 0 1 first)
string(SUBSTRING "${SPRITEBURST_SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(SPRITEBURST_SUMMARY_TITLE "${first}${rest}")
set(SPRITEBURST_DESCRIPTION
  "An ${window_width} x ${window_height} window in which ${SPRITEBURST_PARTICLE_COUNT} coloured, textured point \
sprites fly out from the centre, shrink with their distance from the eye and blend additively where they \
overlap. Every ${SPRITEBURST_CYCLE_FRAMES} frames all of them return to the centre together and the burst \
begins again. Any key press or closing the window ends it.")

# The paragraph wrapped at 72 columns, its lines parted by newlines.
string(REPLACE " " ";" words "${SPRITEBURST_DESCRIPTION}")
set(SPRITEBURST_DESCRIPTION_WRAPPED "")
set(line "")
foreach(word IN LISTS words)
  string(LENGTH "${line} ${word}" length)
  if(line STREQUAL "")
    set(line "${word}")
  elseif(length GREATER 72)
    string(APPEND SPRITEBURST_DESCRIPTION_WRAPPED "${line}\n")
    set(line "${word}")
  else()
    string(APPEND line " ${word}")
  endif()
endforeach()
string(APPEND SPRITEBURST_DESCRIPTION_WRAPPED "${line}")
