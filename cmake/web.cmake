# The web page: SDL2 and its companions as static libraries built for the
# browser from Debian's sources (scripts/lib/web-dependencies), the kit's
# files for the page, and the page itself.
include(${CMAKE_CURRENT_LIST_DIR}/static-sdl.cmake)
# The page's sounds are Ogg Vorbis, read with SDL2_mixer's own decoder.
find_package(SDL2_mixer CONFIG REQUIRED)
list(PREPEND KIT_LIBRARIES SDL2_mixer::SDL2_mixer-static)
# The faces in the page's data, musl's iconv, the canvas as the window, waits
# that hand the thread to the browser, Ogg Vorbis decoded as it is played.
set(KIT_PLATFORM_SOURCES src/platform/kit_fonts_bundled.cpp src/platform/kit_charset_iconv.cpp
  src/platform/kit_system_web.cpp src/platform/kit_signals_posix.cpp src/platform/kit_window_web.cpp
  src/platform/kit_sound_web.cpp src/platform/kit_typing_web.cpp src/platform/kit_language_web.cpp)
# The save file in the browser's storage.
set(KIT_FILES_SOURCES src/platform/kit_files_posix.cpp src/platform/kit_files_web.cpp)
# The boards' requests through the browser's fetch.
set(KIT_NET_SOURCES src/platform/kit_net_web.cpp)

# clang writes string literals in UTF-8 only; the game's texts are CP932
# bytes. The game's sources are compiled from copies whose literals
# tools/cp932-literals has written as CP932 escapes; the copies' folder comes
# before src among the include folders, so its headers are the ones found.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NEMORIS_CHARSET)
set(NEMORIS_CP932_COPIES ${CMAKE_CURRENT_BINARY_DIR}/cp932)
function(nemoris_cp932_copies result)
  set(copies)
  foreach(source ${ARGN})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${source})
    set(copy ${NEMORIS_CP932_COPIES}/${relative})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/cp932-literals ${source} ${copy}
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/tools/cp932-literals VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  set(${result} ${copies} PARENT_SCOPE)
endfunction()

# The page: index.html and its manifests in every language of the catalogues,
# the program's .js and .wasm, and its .data with the pictures, the sounds and
# the two faces cut down to the game's characters.
# The sounds' Vorbis quality (oggenc's scale, -1 to 10): as loud as the
# WAVs and, to the ear, the same; a tenth of their size.
set(NEMORIS_WEB_SOUND_QUALITY 3)
function(nemoris_web_page program)
  set(fonts ${CMAKE_CURRENT_BINARY_DIR}/fonts)
  set(faces /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
    /usr/share/fonts/truetype/rocknroll/RocknRollOne-Regular.ttf)
  set(cut_faces)
  foreach(face ${faces})
    get_filename_component(name ${face} NAME)
    list(APPEND cut_faces ${fonts}/${name})
  endforeach()
  # The game's sources and every catalogue: the game draws its texts in the
  # player's language.
  file(GLOB catalogues CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
  file(GLOB game_texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/* ${PROJECT_SOURCE_DIR}/src/menus/*
    ${PROJECT_SOURCE_DIR}/src/play/* ${PROJECT_SOURCE_DIR}/src/platform/*.cpp)
  list(APPEND game_texts ${catalogues})
  add_custom_command(OUTPUT ${cut_faces}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-fonts ${fonts} ${game_texts} -- ${faces}
    DEPENDS ${game_texts} ${faces} ${PROJECT_SOURCE_DIR}/tools/web-fonts VERBATIM)
  # The sounds compressed to Ogg Vorbis at the same levels, each under its
  # own name: the mixer tells a file's format from its first bytes, and the
  # desktop keeps the WAVs. They were nearly all of what a player downloads.
  find_program(OGGENC oggenc REQUIRED)
  set(sounds ${CMAKE_CURRENT_BINARY_DIR}/sound)
  file(GLOB waves CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/sound/*.wav)
  set(compressed)
  foreach(wave ${waves})
    get_filename_component(name ${wave} NAME)
    add_custom_command(OUTPUT ${sounds}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${sounds}
      COMMAND ${OGGENC} --quiet --quality=${NEMORIS_WEB_SOUND_QUALITY} --output=${sounds}/${name} ${wave}
      DEPENDS ${wave} VERBATIM)
    list(APPEND compressed ${sounds}/${name})
  endforeach()
  # The page and the installed app's manifest in every catalogue's language
  # (tools/web-page), beside the Japanese manifest.
  set(web ${PROJECT_SOURCE_DIR}/src/platform/web)
  set(page_catalogues ${CMAKE_CURRENT_BINARY_DIR}/page-catalogues.json)
  set(page_files ${CMAKE_CURRENT_BINARY_DIR}/index.html)
  foreach(catalogue ${catalogues})
    get_filename_component(language ${catalogue} NAME_WE)
    list(APPEND page_files ${CMAKE_CURRENT_BINARY_DIR}/manifest-${language}.webmanifest)
  endforeach()
  add_custom_command(OUTPUT ${page_files} BYPRODUCTS ${page_catalogues}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/po-tables json ${page_catalogues} ${catalogues}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-page ${CMAKE_CURRENT_BINARY_DIR}
      ${web}/index.html ${web}/manifest.webmanifest ${page_catalogues}
    DEPENDS ${catalogues} ${web}/index.html ${web}/manifest.webmanifest ${PROJECT_SOURCE_DIR}/tools/po-tables
      ${PROJECT_SOURCE_DIR}/tools/web-page VERBATIM)
  add_custom_target(${program}_data DEPENDS ${cut_faces} ${compressed} ${page_files})
  add_dependencies(${program} ${program}_data)
  file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/image/*)
  set_target_properties(${program} PROPERTIES SUFFIX .js
    LINK_DEPENDS "${pictures};${compressed};${cut_faces};${PROJECT_SOURCE_DIR}/src/platform/web/asyncify-add.json")
  # The game's waits hand the thread to the browser (Asyncify); the player's
  # files live in the browser's storage (IDBFS). The memory starts at what
  # the loaded pictures and sounds take, rather than growing to it by steps.
  # Only the calls that may lead to a wait are prepared to be paused: every
  # direct one, and the calls through pointers made by the frame loop and
  # the screens that run other screens (asyncify-add.json). Preparing every
  # call through a pointer, in the libraries' decoders too, made the program
  # a third larger and slower to compile and to run.
  target_link_options(${program} PRIVATE -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_ADD=@${PROJECT_SOURCE_DIR}/src/platform/web/asyncify-add.json
    -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,ccall
    # What SDL's browser side calls in the page's runtime
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/src/platform/web/sdl-runtime.json
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/image@/data/image"
    "SHELL:--preload-file ${sounds}@/data/sound"
    "SHELL:--preload-file ${fonts}@/fonts")
  configure_file(${PROJECT_SOURCE_DIR}/data/image/icon.png icon.png COPYONLY)
  # What a phone's home screen shows of the page once installed
  configure_file(${PROJECT_SOURCE_DIR}/src/platform/web/manifest.webmanifest manifest.webmanifest COPYONLY)
  foreach(size 192 512)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/icons/nemoris-${size}.png icon-${size}.png COPYONLY)
  endforeach()
endfunction()

# The program run by Node rather than a page: the same game and kit built as
# the page's, with the machine's files as they are (NODERAWFS) and the exit
# code of main, so that `node nemoris_node.js --verify FILE` checks a replay
# with the page's build and no browser, display or sound. The program is in
# the one file: the loader would fetch a .wasm beside it by a URL, which
# Node's fetch does not take for a path.
function(nemoris_node_program program)
  set(arguments ${PROJECT_SOURCE_DIR}/src/platform/web/node-arguments.js)
  set_target_properties(${program} PROPERTIES SUFFIX .js LINK_DEPENDS ${arguments})
  target_link_options(${program} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 "SHELL:--pre-js ${arguments}")
endfunction()
