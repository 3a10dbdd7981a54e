# Installing the desktop program as Linux users get software: the program and its picture, a
# launcher on the PATH that starts the program beside its picture from any working directory,
# a man page, a menu entry with its icon, AppStream metainfo, and the licence and changelog;
# and the Debian package of all of it (cpack -G DEB; scripts/build-deb with Debian's flags).

set(SPRITEBURST_APP_ID org.example.spriteburst)  # names the menu entry, its icon and metainfo

set(SPRITEBURST_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/spriteburst)
set(SPRITEBURST_DATA_DIR ${CMAKE_INSTALL_DATADIR}/spriteburst)
file(RELATIVE_PATH LAUNCHER_TO_DATA /${CMAKE_INSTALL_BINDIR} /${SPRITEBURST_DATA_DIR})
file(RELATIVE_PATH LAUNCHER_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${SPRITEBURST_PROGRAM_DIR}/spriteburst)
configure_file(spriteburst.in launcher/spriteburst @ONLY)

# The man page names where the package's picture lives.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(SPRITEBURST_INSTALLED_PICTURE ${CPACK_PACKAGING_INSTALL_PREFIX}/${SPRITEBURST_DATA_DIR}/particle.bmp)
configure_file(spriteburst.6.in spriteburst.6 @ONLY)
configure_file(${SPRITEBURST_APP_ID}.metainfo.xml.in ${SPRITEBURST_APP_ID}.metainfo.xml @ONLY)
configure_file(${SPRITEBURST_APP_ID}.desktop.in ${SPRITEBURST_APP_ID}.desktop @ONLY)

# The machine-readable copyright file carries LICENSE itself, as a paragraph of its format:
# each line indented by a space, an empty line written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " SPRITEBURST_LICENSE_PARAGRAPH " ${licence}")
configure_file(copyright.in copyright @ONLY)

# Debian's changelog, made from the newest entry of CHANGELOG.md: each change an item wrapped
# to 78 columns, and the entry's date at midnight UTC.
set(debian_changelog "spriteburst (${PROJECT_VERSION}) unstable; urgency=medium\n\n")
foreach(change IN LISTS SPRITEBURST_CHANGES)
  string(REPLACE " " ";" words "${change}")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 78)
      string(APPEND debian_changelog "${line}\n")
      set(line "    ${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND debian_changelog "${line}\n")
endforeach()
spriteburst_date_to_rfc5322(${SPRITEBURST_RELEASE_DATE} changelog_date)
string(APPEND debian_changelog "\n -- ${SPRITEBURST_MAINTAINER}  ${changelog_date}\n")
file(CONFIGURE OUTPUT changelog CONTENT "${debian_changelog}" @ONLY)

# Debian compresses man pages and changelogs; gzip -n leaves out the name and the time.
find_program(GZIP gzip REQUIRED)
foreach(file spriteburst.6 changelog)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${GZIP} -9nc ${file} > ${file}.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
    COMMENT "Compressing ${file}")
endforeach()
add_custom_target(packaged_docs ALL DEPENDS spriteburst.6.gz changelog.gz)

install(TARGETS spriteburst RUNTIME DESTINATION ${SPRITEBURST_PROGRAM_DIR})
# A stripped install (the package's) also drops the compilers' names, as Debian's dh_strip does.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SPRITEBURST_PROGRAM_DIR}/spriteburst\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${CMAKE_BINARY_DIR}/particle.bmp DESTINATION ${SPRITEBURST_DATA_DIR})
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/launcher/spriteburst DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/spriteburst.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SPRITEBURST_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SPRITEBURST_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SPRITEBURST_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/copyright
  ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${SPRITEBURST_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${SPRITEBURST_DESCRIPTION_WRAPPED}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The libraries the program links, as dpkg-shlibdeps finds them, and nothing else: libgl1
# brings an OpenGL driver along (Mesa's, through libglx-mesa0). cpack_project.cmake makes a
# missing tool an error, not a package without them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
