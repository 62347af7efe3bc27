# The console font: the text screen is drawn with the 8x16 glyphs of a Debian console
# font, put into code page 437 order when the PC library is built.
#
#   TOBRELIN_CONSOLE_FONT  CMake cache setting (cmake -DTOBRELIN_CONSOLE_FONT=PATH):
#                          a gzipped PSF1 font of 8x16 glyphs with a Unicode table, at
#                          most 256 KiB unpacked.
#
# Defines the library tobrelin_cp437 (code page 437 and UTF-8, shared by the PC, the
# hosts and the conversion), the build tool tobrelin_console_font
# (tools/console_font.cpp) and CONSOLE_FONT_SOURCE, the generated C++ source that
# defines pc::console_font. The tool runs at build time.
#
# Run as a script (cmake -P) it is the build step itself: it unpacks the font into the
# tool's standard input.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${GZIP} -dc -- ${FONT}
    COMMAND ${EMULATOR} ${TOOL} ${FONT} ${OUT}
    RESULTS_VARIABLE results ERROR_VARIABLE errors)
  list(GET results 0 unpacked)
  list(GET results 1 converted)
  string(STRIP "${errors}" errors)
  if(NOT converted EQUAL 0)
    message(FATAL_ERROR "${errors}")
  endif()
  if(NOT unpacked EQUAL 0)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "Console font ${FONT} could not be unpacked: ${errors}")
  endif()
  return()
endif()

set(TOBRELIN_CONSOLE_FONT /usr/share/consolefonts/Lat15-VGA16.psf.gz
    CACHE FILEPATH "Console font of the text screen: a gzipped PSF1 font of 8x16 glyphs with a Unicode table")

if(NOT EXISTS "${TOBRELIN_CONSOLE_FONT}" OR IS_DIRECTORY "${TOBRELIN_CONSOLE_FONT}")
  message(FATAL_ERROR
    "Console font ${TOBRELIN_CONSOLE_FONT} not found. Install Debian's package "
    "console-setup-linux (scripts/install-deps does), or point TOBRELIN_CONSOLE_FONT "
    "at a gzipped PSF1 font of 8x16 glyphs.")
endif()
find_program(TOBRELIN_GZIP gzip)
if(NOT TOBRELIN_GZIP)
  message(FATAL_ERROR "gzip is needed to unpack the console font ${TOBRELIN_CONSOLE_FONT}.")
endif()

add_library(tobrelin_cp437 STATIC ${CMAKE_CURRENT_SOURCE_DIR}/pc/console/cp437.cpp)
target_include_directories(tobrelin_cp437 PUBLIC ${TOBRELIN_PC_ROOT})
target_compile_options(tobrelin_cp437 PRIVATE ${TOBRELIN_WARNINGS})

add_library(tobrelin_console_font_conversion STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tools/console_font.cpp)
target_include_directories(tobrelin_console_font_conversion PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tobrelin_console_font_conversion PUBLIC tobrelin_cp437)
target_compile_options(tobrelin_console_font_conversion PRIVATE ${TOBRELIN_WARNINGS})

add_executable(tobrelin_console_font ${CMAKE_CURRENT_SOURCE_DIR}/tools/console_font_main.cpp)
target_link_libraries(tobrelin_console_font PRIVATE tobrelin_console_font_conversion)
target_compile_options(tobrelin_console_font PRIVATE ${TOBRELIN_WARNINGS})
# For the web build the tool is WebAssembly too, one file run by node (plain node: the
# emulator command emcmake suggests carries options that newer node refuses).
set(_cf_runner "")
if(EMSCRIPTEN)
  target_link_options(tobrelin_console_font PRIVATE
    -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
  find_program(TOBRELIN_NODE NAMES node nodejs REQUIRED)
  set(_cf_runner ${TOBRELIN_NODE})
endif()

# The font's path is part of the step's input: choosing another font converts again.
set(_cf_origin ${CMAKE_CURRENT_BINARY_DIR}/console_font_origin.txt)
set(_cf_origin_text "${TOBRELIN_CONSOLE_FONT}\n")
if(EXISTS ${_cf_origin})
  file(READ ${_cf_origin} _cf_old_origin)
endif()
if(NOT _cf_old_origin STREQUAL _cf_origin_text)
  file(WRITE ${_cf_origin} "${_cf_origin_text}")
endif()

set(CONSOLE_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/console_font.cpp)
add_custom_command(
  OUTPUT ${CONSOLE_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DGZIP=${TOBRELIN_GZIP} -DFONT=${TOBRELIN_CONSOLE_FONT}
          -DEMULATOR=${_cf_runner} -DTOOL=$<TARGET_FILE:tobrelin_console_font>
          -DOUT=${CONSOLE_FONT_SOURCE} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS tobrelin_console_font ${TOBRELIN_CONSOLE_FONT} ${_cf_origin} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Converting the console font ${TOBRELIN_CONSOLE_FONT}"
  VERBATIM)
