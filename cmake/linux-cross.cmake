# Cross-building the portable parts for another CPU's Linux with Debian's cross compiler
# (g++-ARCH-linux-gnu), ARCH given as SPRITEBURST_CROSS_ARCH (aarch64, s390x); ctest runs what
# it builds under qemu-user.
if(NOT SPRITEBURST_CROSS_ARCH)
  message(FATAL_ERROR "Name the CPU to build for: -DSPRITEBURST_CROSS_ARCH=aarch64 (or s390x)")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPRITEBURST_CROSS_ARCH)
set(triplet ${SPRITEBURST_CROSS_ARCH}-linux-gnu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SPRITEBURST_CROSS_ARCH})

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${SPRITEBURST_CROSS_ARCH} -L /usr/${triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
