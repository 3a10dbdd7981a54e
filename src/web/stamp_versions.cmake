# Gives every file that the page names its version: in index.html each "NAME" of a file in the
# site folder becomes "NAME?v=HASH", the first 16 hex digits of the file's SHA-256. A cache may
# then keep those files for as long as it likes: a new version is a new address, and only
# index.html needs revalidating. A page stamped before is stamped anew.
#   cmake -DSITE=FOLDER [-DPAGE=UNSTAMPED_INDEX_HTML] -P stamp_versions.cmake
if(NOT IS_DIRECTORY "${SITE}")
  message(FATAL_ERROR "usage: cmake -DSITE=FOLDER [-DPAGE=INDEX_HTML] -P stamp_versions.cmake")
endif()
if(NOT DEFINED PAGE)
  set(PAGE ${SITE}/index.html)
endif()
file(READ ${PAGE} html)
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(SORT names)
foreach(name IN LISTS names)
  if(name STREQUAL "index.html" OR IS_DIRECTORY ${SITE}/${name} OR NOT name MATCHES "^[A-Za-z0-9_.-]+$")
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(REPLACE "." "\\." pattern "${name}")
  string(REGEX REPLACE "\"${pattern}(\\?v=[0-9a-f]+)?\"" "\"${name}?v=${hash}\"" html "${html}")
endforeach()
file(WRITE ${SITE}/index.html "${html}")
