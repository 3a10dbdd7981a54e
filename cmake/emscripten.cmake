# Emscripten's own toolchain file, wherever this machine keeps it: EMSCRIPTEN_ROOT when set,
# else where em-config says (Debian: /usr/share/emscripten).
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(emscripten_root $ENV{EMSCRIPTEN_ROOT})
else()
  execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE emscripten_root
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Emscripten is not installed (em-config failed): apt-get install emscripten")
  endif()
endif()
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
