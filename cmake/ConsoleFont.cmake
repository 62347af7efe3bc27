# Produces CONSOLE_FONT_SOURCE: a C++ source that defines pc::console_font, the 8 by 16
# glyphs of code page 437, taken at configure time from a Debian console font (a
# gzipped PSF1 file with a Unicode table).
#
# The conversion is written in CMake's own language, so it needs no generator program
# built for the host; it works the same when cross-compiling for the web. Each code
# page position is looked up by its Unicode code point in the font's Unicode table;
# a few positions the font lacks take a look-alike glyph or are composed from simple
# block shapes, the rest stay blank.

set(TOBRELIN_CONSOLE_FONT /usr/share/consolefonts/Lat15-VGA16.psf.gz
    CACHE FILEPATH "Gzipped PSF1 console font (8x16) that the text screen is drawn with")

set(CONSOLE_FONT_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/console_font.cpp)

if(NOT EXISTS "${TOBRELIN_CONSOLE_FONT}")
  message(FATAL_ERROR
    "Console font ${TOBRELIN_CONSOLE_FONT} not found. Install Debian's package "
    "console-setup-linux (scripts/install-deps does), or point TOBRELIN_CONSOLE_FONT "
    "at a gzipped PSF1 font of 8x16 glyphs.")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOBRELIN_CONSOLE_FONT}")

# Unpack into the build tree.
find_program(TOBRELIN_GZIP gzip)
if(NOT TOBRELIN_GZIP)
  message(FATAL_ERROR "gzip is needed to unpack the console font ${TOBRELIN_CONSOLE_FONT}.")
endif()
set(_cf_psf ${CMAKE_CURRENT_BINARY_DIR}/console_font.psf)
execute_process(COMMAND ${TOBRELIN_GZIP} -dc "${TOBRELIN_CONSOLE_FONT}"
                OUTPUT_FILE ${_cf_psf} RESULT_VARIABLE _cf_result ERROR_VARIABLE _cf_error)
if(NOT _cf_result EQUAL 0)
  message(FATAL_ERROR "Could not unpack the console font ${TOBRELIN_CONSOLE_FONT}: ${_cf_error}")
endif()
file(READ ${_cf_psf} _cf_hex HEX)
string(TOLOWER "${_cf_hex}" _cf_hex)
string(LENGTH "${_cf_hex}" _cf_hexlen)

# PSF1 header: magic 36 04, mode byte, bytes per glyph.
#   mode bit 0: 512 glyphs instead of 256; bits 1 and 2: a Unicode table follows.
if(_cf_hexlen LESS 8)
  message(FATAL_ERROR "Console font ${TOBRELIN_CONSOLE_FONT} is too short to be a PSF1 font.")
endif()
string(SUBSTRING "${_cf_hex}" 0 4 _cf_magic)
string(SUBSTRING "${_cf_hex}" 4 2 _cf_mode)
string(SUBSTRING "${_cf_hex}" 6 2 _cf_height)
math(EXPR _cf_mode "0x${_cf_mode}")
math(EXPR _cf_height "0x${_cf_height}")
if(NOT _cf_magic STREQUAL "3604" OR NOT _cf_height EQUAL 16)
  message(FATAL_ERROR
    "Console font ${TOBRELIN_CONSOLE_FONT} is not a PSF1 font of 8x16 glyphs.")
endif()
math(EXPR _cf_has_table "${_cf_mode} & 6")
if(_cf_has_table EQUAL 0)
  message(FATAL_ERROR
    "Console font ${TOBRELIN_CONSOLE_FONT} has no Unicode table, so its glyphs cannot "
    "be placed at their code page 437 positions.")
endif()
math(EXPR _cf_glyphs "256 + 256 * (${_cf_mode} & 1)")
math(EXPR _cf_table_at "8 + ${_cf_glyphs} * 32")  # in hex digits
if(_cf_hexlen LESS _cf_table_at)
  message(FATAL_ERROR "Console font ${TOBRELIN_CONSOLE_FONT} is cut short.")
endif()

# The Unicode table: for each glyph in turn, 16-bit little-endian code points, then
# an optional 0xFFFE and combining sequences (not used here), ended by 0xFFFF.
# _cf_glyph_<CODE> holds the first glyph that claims code point CODE (4 hex digits).
string(SUBSTRING "${_cf_hex}" ${_cf_table_at} -1 _cf_table)
string(REGEX MATCHALL "...." _cf_words "${_cf_table}")
set(_cf_glyph 0)
set(_cf_in_sequence OFF)
foreach(_cf_word IN LISTS _cf_words)
  string(SUBSTRING "${_cf_word}" 2 2 _cf_hi)
  string(SUBSTRING "${_cf_word}" 0 2 _cf_lo)
  set(_cf_code "${_cf_hi}${_cf_lo}")
  if(_cf_code STREQUAL "ffff")
    math(EXPR _cf_glyph "${_cf_glyph} + 1")
    set(_cf_in_sequence OFF)
  elseif(_cf_code STREQUAL "fffe")
    set(_cf_in_sequence ON)
  elseif(NOT _cf_in_sequence AND _cf_glyph LESS _cf_glyphs AND NOT DEFINED _cf_glyph_${_cf_code})
    set(_cf_glyph_${_cf_code} ${_cf_glyph})
  endif()
endforeach()

# Code page 437 in Unicode, position 0 to 255; after a slash, look-alikes to use when
# the font lacks the first.
set(_cf_cp437
  0000 263a 263b 2665 2666 2663 2660 2022 25d8 25cb 25d9 2642 2640 266a 266b 263c
  25ba/25b6/25b8 25c4/25c0/25c2 2195 203c 00b6 00a7 25ac 21a8
  2191 2193 2192 2190 221f 2194 25b2 25bc
  0020 0021 0022 0023 0024 0025 0026 0027 0028 0029 002a 002b 002c 002d 002e 002f
  0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 003a 003b 003c 003d 003e 003f
  0040 0041 0042 0043 0044 0045 0046 0047 0048 0049 004a 004b 004c 004d 004e 004f
  0050 0051 0052 0053 0054 0055 0056 0057 0058 0059 005a 005b 005c 005d 005e 005f
  0060 0061 0062 0063 0064 0065 0066 0067 0068 0069 006a 006b 006c 006d 006e 006f
  0070 0071 0072 0073 0074 0075 0076 0077 0078 0079 007a 007b 007c 007d 007e 2302
  00c7 00fc 00e9 00e2 00e4 00e0 00e5 00e7 00ea 00eb 00e8 00ef 00ee 00ec 00c4 00c5
  00c9 00e6 00c6 00f4 00f6 00f2 00fb 00f9 00ff 00d6 00dc 00a2 00a3 00a5 20a7 0192
  00e1 00ed 00f3 00fa 00f1 00d1 00aa 00ba 00bf 2310 00ac 00bd 00bc 00a1 00ab 00bb
  2591 2592 2593 2502 2524 2561 2562 2556 2555 2563 2551 2557 255d 255c 255b 2510
  2514 2534 252c 251c 2500 253c 255e 255f 255a 2554 2569 2566 2560 2550 256c 2567
  2568 2564 2565 2559 2558 2552 2553 256b 256a 2518 250c 2588 2584 258c 2590 2580
  03b1 00df/03b2 0393 03c0 03a3/2211 03c3 00b5/03bc 03c4
  03a6 0398 03a9/2126 03b4/00f0 221e 03c6/2205/00f8 03b5/2208 2229
  2261 00b1 2265 2264 2320 2321 00f7 2248 00b0 2219/00b7 00b7 221a 207f 00b2 25a0 00a0)
list(LENGTH _cf_cp437 _cf_count)
if(NOT _cf_count EQUAL 256)
  message(FATAL_ERROR "ConsoleFont.cmake: the code page table has ${_cf_count} entries, not 256.")
endif()

# Block shapes composed when the font lacks them, as 16 rows of bits.
set(_cf_rows_upper_half "ff;ff;ff;ff;ff;ff;ff;ff;00;00;00;00;00;00;00;00")
set(_cf_rows_lower_half "00;00;00;00;00;00;00;00;ff;ff;ff;ff;ff;ff;ff;ff")
set(_cf_rows_left_half  "f0;f0;f0;f0;f0;f0;f0;f0;f0;f0;f0;f0;f0;f0;f0;f0")
set(_cf_rows_right_half "0f;0f;0f;0f;0f;0f;0f;0f;0f;0f;0f;0f;0f;0f;0f;0f")
set(_cf_rows_dark_shade "77;dd;77;dd;77;dd;77;dd;77;dd;77;dd;77;dd;77;dd")
set(_cf_shape_2580 upper_half)
set(_cf_shape_2584 lower_half)
set(_cf_shape_258c left_half)
set(_cf_shape_2590 right_half)
set(_cf_shape_2593 dark_shade)

set(_cf_out "// Generated by cmake/ConsoleFont.cmake from ${TOBRELIN_CONSOLE_FONT}.\n")
string(APPEND _cf_out "#include \"pc/console/font.h\"\n\nnamespace pc {\n")
string(APPEND _cf_out "const std::uint8_t console_font[256][16] = {\n")
set(_cf_missing "")
set(_cf_position 0)
foreach(_cf_entry IN LISTS _cf_cp437)
  string(REPLACE "/" ";" _cf_choices "${_cf_entry}")
  list(GET _cf_choices 0 _cf_wanted)
  set(_cf_rows "")
  foreach(_cf_code IN LISTS _cf_choices)
    if(DEFINED _cf_glyph_${_cf_code} AND NOT _cf_code STREQUAL "0000")
      math(EXPR _cf_at "8 + ${_cf_glyph_${_cf_code}} * 32")
      string(SUBSTRING "${_cf_hex}" ${_cf_at} 32 _cf_bits)
      string(REGEX MATCHALL ".." _cf_rows "${_cf_bits}")
      break()
    endif()
  endforeach()
  if(NOT _cf_rows AND DEFINED _cf_shape_${_cf_wanted})
    set(_cf_rows "${_cf_rows_${_cf_shape_${_cf_wanted}}}")
  endif()
  if(NOT _cf_rows)
    set(_cf_rows "00;00;00;00;00;00;00;00;00;00;00;00;00;00;00;00")
    if(NOT _cf_position EQUAL 0)
      list(APPEND _cf_missing "U+${_cf_wanted}")
    endif()
  endif()
  list(TRANSFORM _cf_rows PREPEND "0x")
  list(JOIN _cf_rows ", " _cf_line)
  string(APPEND _cf_out "    {${_cf_line}},  // ${_cf_position}: U+${_cf_wanted}\n")
  math(EXPR _cf_position "${_cf_position} + 1")
endforeach()
string(APPEND _cf_out "};\n}  // namespace pc\n")

list(LENGTH _cf_missing _cf_missing_count)
if(_cf_missing_count GREATER 0)
  message(STATUS "Console font: ${_cf_missing_count} code page 437 glyphs are not in "
                 "${TOBRELIN_CONSOLE_FONT} and stay blank")
endif()

# Rewritten only when it changes, so that re-running CMake does not rebuild the library.
set(_cf_old "")
if(EXISTS ${CONSOLE_FONT_SOURCE})
  file(READ ${CONSOLE_FONT_SOURCE} _cf_old)
endif()
if(NOT _cf_old STREQUAL _cf_out)
  file(WRITE ${CONSOLE_FONT_SOURCE} "${_cf_out}")
endif()
