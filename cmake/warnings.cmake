# Warnings for the project's own code (not for GoogleTest's or other outside sources).
add_library(soundsetup_warnings INTERFACE)
target_compile_options(soundsetup_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Wundef -Wmissing-declarations)
if(SOUNDSETUP_WERROR)
  target_compile_options(soundsetup_warnings INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports impossible overlaps inside std::string's own inlined copies at -O3 (a known false
  # positive of that release); the warning stays on for every other compiler.
  target_compile_options(soundsetup_warnings INTERFACE -Wno-restrict)
endif()
