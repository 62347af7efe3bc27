// Code page 437, the PC's character set, and UTF-8, the hosts' one: which character
// each of the 256 bytes shows, which byte shows a character, and the UTF-8 form of
// characters. The console font is converted by it, and the hosts turn typed text into
// the machine's bytes by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::cp437 {

// The character that `byte` shows on the screen, as a Unicode code point. The
// control bytes 0x01 to 0x1F and 0x7F show pictures (0x01 is U+263A, a smiling face;
// 0x7F is U+2302, a house); 0x00 shows nothing and gives U+0000.
char32_t to_unicode(unsigned char byte);

// The byte that shows `code_point`, or nothing when the code page lacks it. ASCII,
// control characters included, is its own byte; the pictures of the control bytes
// give those bytes too.
std::optional<unsigned char> from_unicode(char32_t code_point);

// UTF-8 text in code page 437 bytes, '?' for each character the code page lacks.
std::string from_utf8(std::string_view utf8);

// The code points of UTF-8 text. Each byte that does not begin a well-formed
// sequence (a stray continuation byte, a cut-short, overlong or surrogate sequence,
// a code point past U+10FFFF) gives U+FFFD, which the code page lacks.
std::vector<char32_t> decode_utf8(std::string_view utf8);

// The UTF-8 form of `code_point`; U+FFFD for a surrogate or a value past U+10FFFF.
std::string encode_utf8(char32_t code_point);

}  // namespace pc::cp437
