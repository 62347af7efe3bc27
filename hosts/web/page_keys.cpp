#include "hosts/web/page_keys.h"

#include <array>
#include <utility>

namespace hosts {
namespace {

// Key positions and key values of the special keys. The browser uses the same names
// for a key's position and for its value ("ArrowUp" is both), so one table serves
// both; a few exist only as positions.
constexpr std::array<std::pair<std::string_view, pc::Key>, 28> kSpecial = {{
    {"Enter", pc::Key::enter},    {"NumpadEnter", pc::Key::enter},
    {"Escape", pc::Key::escape},  {"Space", pc::Key::space},
    {"Tab", pc::Key::tab},        {"Backspace", pc::Key::backspace},
    {"ArrowUp", pc::Key::up},     {"ArrowDown", pc::Key::down},
    {"ArrowLeft", pc::Key::left}, {"ArrowRight", pc::Key::right},
    {"Home", pc::Key::home},      {"End", pc::Key::end},
    {"PageUp", pc::Key::page_up}, {"PageDown", pc::Key::page_down},
    {"Insert", pc::Key::insert},  {"Delete", pc::Key::del},
    {"F1", pc::Key::f1},          {"F2", pc::Key::f2},
    {"F3", pc::Key::f3},          {"F4", pc::Key::f4},
    {"F5", pc::Key::f5},          {"F6", pc::Key::f6},
    {"F7", pc::Key::f7},          {"F8", pc::Key::f8},
    {"F9", pc::Key::f9},          {"F10", pc::Key::f10},
    {"F11", pc::Key::f11},        {"F12", pc::Key::f12},
}};

std::optional<pc::Key> special(std::string_view name) {
  for (const auto& [n, k] : kSpecial)
    if (n == name) return k;
  return std::nullopt;
}

// Code page 437 from 0x80 to 0xFF as Unicode code points.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The one code point of a UTF-8 string, or nothing when it holds more or less than one
// (key values such as "Shift" or "Dead" are names, not characters).
std::optional<char32_t> single_code_point(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t length = 1;
  char32_t cp = b0;
  if (b0 >= 0xF0) {
    length = 4;
    cp = b0 & 0x07u;
  } else if (b0 >= 0xE0) {
    length = 3;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xC0) {
    length = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0x80) {
    return std::nullopt;
  }
  if (s.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0u) != 0x80u) return std::nullopt;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  return cp;
}

}  // namespace

std::optional<unsigned char> cp437_of(char32_t code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
    if (kUpperHalf[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::optional<std::uint16_t> page_key_word(const PageKey& key) {
  if (const auto k = special(key.code)) return pc::bios_key(*k, key.mods);
  if (const auto cp = single_code_point(key.key)) {
    if (const auto ch = cp437_of(*cp)) return pc::bios_char(*ch, key.mods);
    return std::nullopt;
  }
  // The numeric pad without Num Lock: its position is a digit, its value an arrow.
  if (const auto k = special(key.key)) return pc::bios_key(*k, key.mods);
  return std::nullopt;
}

}  // namespace hosts
