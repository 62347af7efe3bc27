// Code page 437 and UTF-8: the one table the console font and both hosts' typed text
// go by, checked against the C library's own converter, and the UTF-8 codec.
#include "pc/console/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using pc::cp437::decode_utf8;
using pc::cp437::encode_utf8;
using pc::cp437::from_unicode;
using pc::cp437::to_unicode;

// The C library's converter from code page 437 to UTF-32, or nothing without one.
std::optional<char32_t> iconv_character(unsigned char byte) {
  // The target is named with its byte order: plain "UTF-32" may put a byte order mark before the
  // character, which would fill all eight output bytes and fail the length check below.
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  // Room for two UTF-32 units although one is expected, so that a longer result shows up in
  // out_left. The bytes are unsigned so that values from 0x80 up are not sign-extended when they
  // are shifted together.
  unsigned char out[8] = {};
  char* in_at = in;
  char* out_at = reinterpret_cast<char*>(out);
  std::size_t in_left = 1, out_left = sizeof out;
  // iconv moves both pointers and lowers both counts as it goes, which is why it gets in_at and
  // out_at and not the arrays themselves.
  const std::size_t done = iconv(cd, &in_at, &in_left, &out_at, &out_left);
  iconv_close(cd);
  // Exactly one character must have come out: 8 bytes of room less 4 written leaves 4.
  if (done == static_cast<std::size_t>(-1) || out_left != 4) return std::nullopt;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(CodePage437, PrintableBytesShowWhatTheCLibrarySays) {
  // One probe with a plain letter tells a missing converter from a wrong table. Without it every
  // byte below would be compared with an empty optional and fail.
  if (!iconv_character('A')) GTEST_SKIP() << "the C library has no code page 437 converter";
  // The C library reads 0x01 to 0x1F and 0x7F as control characters; the screen shows
  // pictures for them, checked below.
  for (unsigned byte = 0x20; byte < 0x100; ++byte) {
    if (byte == 0x7F) continue;
    EXPECT_EQ(to_unicode(static_cast<unsigned char>(byte)), iconv_character(static_cast<unsigned char>(byte)))
        << "byte 0x" << std::hex << byte;
  }
}

// This also proves that no two bytes share a character, since from_unicode could give back only
// one of them. The counter is wider than a byte because an unsigned char would wrap to 0 and never
// reach 0x100.
TEST(CodePage437, EveryByteComesBackFromItsCharacter) {
  for (unsigned byte = 0; byte < 0x100; ++byte)
    EXPECT_EQ(from_unicode(to_unicode(static_cast<unsigned char>(byte))), byte) << "byte 0x" << std::hex << byte;
}

// Covers what the round trip above cannot: several characters may lead to one byte, as 0x0001 and
// 0x263A both give 0x01, and characters without a byte give an empty optional.
TEST(CodePage437, CharactersAndTheirBytes) {
  struct Case {
    const char* what;
    char32_t code_point;
    std::optional<unsigned char> byte;
  };
  const Case cases[] = {
      {"ASCII letter", U'A', 0x41},
      {"control character as itself", 0x0001, 0x01},
      {"picture of a control byte", 0x263A, 0x01},
      {"house, the picture of 0x7F", 0x2302, 0x7F},
      {"e acute", 0x00E9, 0x82},
      {"sharp s", 0x00DF, 0xE1},
      {"peseta sign", 0x20A7, 0x9E},
      {"reversed not sign", 0x2310, 0xA9},
      // Typed text takes the whole upper half: Greek letters, box drawing, shades and
      // the no-break space are on keyboards too.
      {"alpha", 0x03B1, 0xE0},
      {"pi", 0x03C0, 0xE3},
      {"light shade", 0x2591, 0xB0},
      {"box drawing horizontal", 0x2500, 0xC4},
      {"double cross", 0x256C, 0xCE},
      {"infinity", 0x221E, 0xEC},
      {"bullet operator", 0x2219, 0xF9},
      {"middle dot", 0x00B7, 0xFA},
      {"no-break space", 0x00A0, 0xFF},
      {"euro sign: not in the code page", 0x20AC, std::nullopt},
      {"beta: only a look-alike of sharp s", 0x03B2, std::nullopt},
      {"replacement character", 0xFFFD, std::nullopt},
      {"past Unicode", 0x110000, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(from_unicode(c.code_point), c.byte) << c.what;
  EXPECT_EQ(to_unicode(0x00), 0x0000U) << "byte 0 shows nothing";
  EXPECT_EQ(to_unicode(0x1B), 0x2190U) << "escape shows a left arrow";
}

TEST(CodePage437, TextFromUtf8MarksWhatTheCodePageLacks) {
  // C3 A9 is U+00E9, byte 0x82; CF 80 is U+03C0, byte 0xE3. The euro sign's three bytes become a
  // single question mark, one per character and not per byte. The literal is split because a hex
  // escape would otherwise swallow the digit 5.
  EXPECT_EQ(pc::cp437::from_utf8("Caf\xC3\xA9 \xE2\x82\xAC"
                                 "5 \xCF\x80"),
            "Caf\x82 ?5 \xE3");
  EXPECT_EQ(pc::cp437::from_utf8("\xFF"), "?") << "a byte that is no UTF-8";
}

// Each rejected byte yields its own U+FFFD, so the cut-off E2 82 gives two, where decoders that
// replace a whole truncated sequence give one.
TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
  constexpr char32_t bad = 0xFFFD;
  struct Case {
    const char* what;
    std::string utf8;
    std::vector<char32_t> code_points;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xE9, 0x20AC, 0x1F600}},
      {"largest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"stray continuation byte", "\x80z", {bad, U'z'}},
      {"lead byte before ASCII", "\xC3z", {bad, U'z'}},
      {"cut short at the end", "\xE2\x82", {bad, bad}},
      {"overlong slash", "\xC0\xAF", {bad, bad}},
      {"overlong three bytes", "\xE0\x80\xAF", {bad, bad, bad}},
      {"surrogate", "\xED\xA0\x80", {bad, bad, bad}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
      {"byte never in UTF-8", "\xFF", {bad}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.utf8), c.code_points) << c.what;
}

TEST(Utf8, EncodesEveryLengthAndComesBack) {
  struct Case {
    char32_t code_point;
    std::string utf8;
  };
  // The values sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
  // and 0x10000. Code point 0 needs the counted string constructor, as a literal would end at its
  // null byte.
  const Case cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x263A, "\xE2\x98\xBA"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode_utf8(c.code_point), c.utf8) << std::hex << static_cast<unsigned>(c.code_point);
    EXPECT_EQ(decode_utf8(c.utf8), std::vector<char32_t>{c.code_point})
        << std::hex << static_cast<unsigned>(c.code_point);
  }
  // EF BF BD is U+FFFD in UTF-8, so these inputs do not survive a round trip and stay out of the
  // table above.
  EXPECT_EQ(encode_utf8(0xD800), "\xEF\xBF\xBD") << "a surrogate is no character";
  EXPECT_EQ(encode_utf8(0x110000), "\xEF\xBF\xBD");
}

}  // namespace
