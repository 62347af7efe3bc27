#include "hosts/web/page_keys.h"

#include <array>
#include <utility>
#include <vector>

#include "pc/console/cp437.h"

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

}  // namespace

std::optional<std::uint16_t> page_key_word(const PageKey& key) {
  if (const auto k = special(key.code)) return pc::bios_key(*k, key.mods);
  // A key value of one character is that character; longer ones ("Shift", "Dead")
  // are names.
  if (const std::vector<char32_t> typed = pc::cp437::decode_utf8(key.key); typed.size() == 1) {
    if (const auto ch = pc::cp437::from_unicode(typed.front())) return pc::bios_char(*ch, key.mods);
    return std::nullopt;
  }
  // The numeric pad without Num Lock: its position is a digit, its value an arrow.
  if (const auto k = special(key.key)) return pc::bios_key(*k, key.mods);
  return std::nullopt;
}

}  // namespace hosts
