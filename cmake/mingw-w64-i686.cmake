# Cross-building the 32-bit Windows program with Debian's MinGW-w64 toolchain, against the
# static SDL 1.2 that scripts/build-windows builds (SPRITEBURST_SDL_PREFIX, or build-windows/sdl).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)  # for ctest: the tests of this build run under Wine

if(DEFINED ENV{SPRITEBURST_SDL_PREFIX})
  set(SPRITEBURST_SDL_PREFIX $ENV{SPRITEBURST_SDL_PREFIX})
else()
  get_filename_component(SPRITEBURST_SDL_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build-windows/sdl ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${SPRITEBURST_SDL_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# One self-contained executable: the C and C++ runtimes linked in, only system DLLs beside. The
# linker stamps no build time into it, so the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
