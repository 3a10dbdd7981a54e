# The release that CHANGELOG.md describes, and the time stamp every packaged file carries.
#   include(release_info): spriteburst_read_changelog() and spriteburst_source_date_epoch()
#   cmake -DSOURCE_DIR=DIR [-DPRINT=version] -P cmake/release_info.cmake: prints the time
#   stamp, or the version, for the scripts
#
# The time stamp is the one Debian's tools take: SOURCE_DATE_EPOCH when the environment sets
# it, else the newest changelog entry's date, at midnight UTC, as dpkg takes it from
# debian/changelog. Never the clock, and the same from a clone and from the released source
# archive, which has no git, so the same sources give the same bytes.

# Reads the newest entry of CHANGELOG.md in SOURCE_DIR: sets VERSION_VAR to its version,
# DATE_VAR to its date (YYYY-MM-DD) and CHANGES_VAR to its list of changes, each an item of
# a CMake list, its lines joined by single spaces.
function(spriteburst_read_changelog source_dir version_var date_var changes_var)
  file(STRINGS ${source_dir}/CHANGELOG.md lines ENCODING UTF-8)
  set(version "")
  set(changes "")
  set(change "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      if(version)
        break()  # the next entry: the newest one is read
      endif()
      set(version ${CMAKE_MATCH_1})
      set(date ${CMAKE_MATCH_2})
    elseif(version AND line MATCHES "^- (.*)$")
      if(change)
        list(APPEND changes "${change}")
      endif()
      set(change "${CMAKE_MATCH_1}")
    elseif(version AND change AND line MATCHES "^  +(.*)$")
      string(APPEND change " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(change)
    list(APPEND changes "${change}")
  endif()
  if(NOT version OR NOT changes)
    message(FATAL_ERROR "${source_dir}/CHANGELOG.md has no entry of the form \"## 1.2.3 - YYYY-MM-DD\" "
      "followed by \"- \" lines")
  endif()
  set(${version_var} ${version} PARENT_SCOPE)
  set(${date_var} ${date} PARENT_SCOPE)
  set(${changes_var} "${changes}" PARENT_SCOPE)
endfunction()

# Sets VAR to the seconds since 1970 of the day DATE (YYYY-MM-DD), at midnight UTC.
function(spriteburst_date_to_epoch date var)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" unused "${date}")
  # Days from the civil date, by Howard Hinnant's algorithm, in whole numbers only.
  set(y ${CMAKE_MATCH_1})
  math(EXPR m "${CMAKE_MATCH_2}")  # math() reads a leading zero as decimal, not octal
  math(EXPR d "${CMAKE_MATCH_3}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  if(m GREATER 2)
    math(EXPR mp "${m} - 3")
  else()
    math(EXPR mp "${m} + 9")
  endif()
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${var} ${seconds} PARENT_SCOPE)
endfunction()

# Sets VAR to the day DATE (YYYY-MM-DD) at midnight UTC as RFC 5322 writes it, as Debian's
# changelog does: "Thu, 24 Dec 2026 00:00:00 +0000".
function(spriteburst_date_to_rfc5322 date var)
  spriteburst_date_to_epoch(${date} seconds)
  math(EXPR weekday "(${seconds} / 86400 + 4) % 7")  # 1 January 1970 was a Thursday
  set(day_names Sun Mon Tue Wed Thu Fri Sat)
  list(GET day_names ${weekday} day_name)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" unused "${date}")
  math(EXPR month_index "${CMAKE_MATCH_2} - 1")
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET month_names ${month_index} month_name)
  set(${var} "${day_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Sets VAR to the time stamp of the sources in SOURCE_DIR, by the rule above.
function(spriteburst_source_date_epoch source_dir var)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(${var} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    return()
  endif()
  spriteburst_read_changelog(${source_dir} version date changes)
  spriteburst_date_to_epoch(${date} seconds)
  set(${var} ${seconds} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR [-DPRINT=version] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  if(PRINT STREQUAL "version")
    spriteburst_read_changelog(${SOURCE_DIR} printed date changes)
  else()
    spriteburst_source_date_epoch(${SOURCE_DIR} printed)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${printed})
endif()
