# Loaded by cmake/zig-macos.cmake after CMake's rules for Apple's clang:
# those ask the linker for its search paths with -Wl,-v, which zig's linker
# refuses, and CMake would then not learn the target's pointer size.
foreach(lang C CXX)
  set(CMAKE_${lang}_VERBOSE_FLAG "-v")
endforeach()
