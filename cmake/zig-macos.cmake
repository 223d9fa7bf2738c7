# Cross build for macOS with zig's clang (Zig 0.11, which carries macOS's C
# headers and links Mach-O itself), from Linux, without Apple's SDK:
#   cmake -S . -B build-macos-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/zig-macos.cmake \
#       -DSTARSIFT_ZIG=/path/to/zig -DSTARSIFT_ZIG_TARGET=aarch64-macos \
#       -DSTARSIFT_MACOS_PREFIX=/path/to/zlib-for-that-target
# STARSIFT_ZIG_TARGET is zig's target triple, aarch64-macos or x86_64-macos;
# STARSIFT_ZIG the zig program (default: zig on PATH); STARSIFT_MACOS_PREFIX
# where the target's libraries are (without one the build reads no gzip).
# tools/macos.sh installs zig, builds zlib and the program for both targets.
# The program is linked, not run.
set(STARSIFT_ZIG "zig" CACHE FILEPATH "The zig program whose clang cross-builds for macOS")
set(STARSIFT_ZIG_TARGET "aarch64-macos" CACHE STRING "zig's target triple: aarch64-macos or x86_64-macos")
# The checks CMake compiles read this file again: they need the same values.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STARSIFT_ZIG STARSIFT_ZIG_TARGET)

set(CMAKE_SYSTEM_NAME Darwin)
if(STARSIFT_ZIG_TARGET MATCHES "^aarch64-")
  set(CMAKE_SYSTEM_PROCESSOR arm64)
elseif(STARSIFT_ZIG_TARGET MATCHES "^x86_64-")
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
else()
  message(FATAL_ERROR "STARSIFT_ZIG_TARGET=${STARSIFT_ZIG_TARGET}: aarch64-macos or x86_64-macos")
endif()

set(CMAKE_C_COMPILER "${STARSIFT_ZIG}" cc -target "${STARSIFT_ZIG_TARGET}")
set(CMAKE_CXX_COMPILER "${STARSIFT_ZIG}" c++ -target "${STARSIFT_ZIG_TARGET}")
# The archives made by zig's own ar and ranlib (LLVM's), which index
# Mach-O objects; the host's GNU ar may not. Set before CMake's defaults,
# which it keeps where these are defined.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "\"${STARSIFT_ZIG}\" ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "\"${STARSIFT_ZIG}\" ar q <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "\"${STARSIFT_ZIG}\" ranlib <TARGET>")
endforeach()

set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/zig-macos-rules.cmake")

# zig brings macOS's headers and system libraries. Other libraries are
# found under STARSIFT_MACOS_PREFIX alone (its include/ and lib/, as built
# for the target), never among this host's (its ISA-L, its zlib are Linux's).
set(CMAKE_OSX_SYSROOT "" CACHE PATH "" FORCE)
set(STARSIFT_MACOS_PREFIX "${CMAKE_BINARY_DIR}/macos-prefix" CACHE PATH
  "The folder holding the target's libraries (include/, lib/)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STARSIFT_MACOS_PREFIX)
set(CMAKE_FIND_ROOT_PATH "${STARSIFT_MACOS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zig builds the C++ library once for each optimisation level it is asked
# for: the compiler checks and the program's Release build at one level,
# so it is built once a target, not twice.
set(CMAKE_C_FLAGS_INIT "-O3")
set(CMAKE_CXX_FLAGS_INIT "-O3")
set(CMAKE_TRY_COMPILE_CONFIGURATION Release)
