# SDL2 and its companions as the static libraries our scripts build from
# Debian's sources where the platform has none of its own (Windows, the page).
#
# SDL2_image's package asks for libpng even when, as here, it decodes PNG
# with its own bundled decoder.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
set(KIT_LIBRARIES SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2::SDL2-static)
