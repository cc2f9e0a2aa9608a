# The Windows build: SDL2 and its companions as static libraries built from
# Debian's sources (scripts/lib/windows-libraries), the kit's Windows files,
# and the icon compiled into the program.
include(${CMAKE_CURRENT_LIST_DIR}/static-sdl.cmake)
# The faces beside the program, Windows' own code page conversion, Direct3D,
# a window of the game's own, WAVs read from their files.
set(KIT_PLATFORM_SOURCES src/platform/kit_fonts_bundled.cpp src/platform/kit_charset_windows.cpp
  src/platform/kit_system_windows.cpp src/platform/kit_signals_windows.cpp src/platform/kit_window_desktop.cpp
  src/platform/kit_sound_desktop.cpp src/platform/kit_typing_desktop.cpp
  src/platform/kit_language_windows.cpp)
# The save file beside the game, else in the player's %APPDATA%.
set(KIT_FILES_SOURCES src/platform/kit_files_windows.cpp)
# The boards' requests through Windows' own WinHTTP, each on a thread of its own.
set(KIT_NET_SOURCES src/platform/kit_net_windows.cpp)
set(KIT_NET_LIBRARIES winhttp)
set(NEMORIS_PROGRAM_SOURCES packaging/windows/nemoris.rc)
# One program with no DLLs of its own to go missing.
add_link_options(-static -static-libgcc -static-libstdc++)
