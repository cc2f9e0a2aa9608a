# The Windows build: SDL2 and its companions as static libraries built from
# Debian's sources (scripts/lib/windows-libraries), the kit's Windows files,
# and the icon compiled into the program.
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image's package asks for libpng even when, as here, it decodes PNG
# with its own bundled decoder.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
set(KIT_LIBRARIES SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2_image::SDL2_image-static
  SDL2::SDL2-static)
# The faces beside the program, Windows' own code page conversion, Direct3D,
# a window of the game's own.
set(KIT_PLATFORM_SOURCES src/platform/kit_fonts_bundled.cpp src/platform/kit_charset_windows.cpp
  src/platform/kit_system_windows.cpp src/platform/kit_signals_windows.cpp src/platform/kit_window_desktop.cpp)
# The save file beside the game, else in the player's %APPDATA%.
set(KIT_FILES_SOURCES src/platform/kit_files_windows.cpp)
set(NEMORIS_PROGRAM_SOURCES packaging/windows/nemoris.rc)
# One program with no DLLs of its own to go missing.
add_link_options(-static -static-libgcc -static-libstdc++)
