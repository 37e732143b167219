# Warnings for the project's own code (not for GoogleTest's or other outside sources).
add_library(soundsetup_warnings INTERFACE)
target_compile_options(soundsetup_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual
  -Wcast-align -Wformat=2 -Wimplicit-fallthrough -Wundef -Wmissing-declarations)
if(SOUNDSETUP_WERROR)
  target_compile_options(soundsetup_warnings INTERFACE -Werror)
endif()
