#include "pc/keyboard/keymap.h"

#include <array>
#include <utility>

namespace pc {
namespace {

// Scan code of the US-layout key that types each printable ASCII character
// (0x20 to 0x7E); the shifted and unshifted character of a key share it.
constexpr std::array<std::uint8_t, 95> kPrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

constexpr std::uint16_t word(int scan, int ch) { return static_cast<std::uint16_t>((scan << 8) | ch); }

struct Named {
  std::string_view name;
  Key key;
};
constexpr std::array<Named, 27> kNames = {{
    {"Enter", Key::enter},
    {"Esc", Key::escape},
    {"Space", Key::space},
    {"Tab", Key::tab},
    {"Backspace", Key::backspace},
    {"Up", Key::up},
    {"Down", Key::down},
    {"Left", Key::left},
    {"Right", Key::right},
    {"Home", Key::home},
    {"End", Key::end},
    {"PageUp", Key::page_up},
    {"PageDown", Key::page_down},
    {"Insert", Key::insert},
    {"Delete", Key::del},
    {"F1", Key::f1},
    {"F2", Key::f2},
    {"F3", Key::f3},
    {"F4", Key::f4},
    {"F5", Key::f5},
    {"F6", Key::f6},
    {"F7", Key::f7},
    {"F8", Key::f8},
    {"F9", Key::f9},
    {"F10", Key::f10},
    {"F11", Key::f11},
    {"F12", Key::f12},
}};

}  // namespace

std::optional<std::uint16_t> bios_key(Key key, Modifiers mods) {
  if (key >= Key::f1 && key <= Key::f10) {
    const int n = static_cast<int>(key) - static_cast<int>(Key::f1);
    if (mods.alt) return word(0x68 + n, 0);
    if (mods.ctrl) return word(0x5E + n, 0);
    if (mods.shift) return word(0x54 + n, 0);
    return word(0x3B + n, 0);
  }
  if (key == Key::f11 || key == Key::f12) return std::nullopt;  // only the extended service has them
  if (mods.alt) return std::nullopt;
  switch (key) {
    case Key::enter: return mods.ctrl ? word(0x1C, 0x0A) : word(0x1C, 0x0D);
    case Key::escape: return word(0x01, 0x1B);
    case Key::space: return word(0x39, 0x20);
    case Key::tab: return mods.ctrl ? std::nullopt : std::optional(mods.shift ? word(0x0F, 0) : word(0x0F, 0x09));
    case Key::backspace: return mods.ctrl ? word(0x0E, 0x7F) : word(0x0E, 0x08);
    case Key::up: return mods.ctrl ? std::nullopt : std::optional(word(0x48, 0));
    case Key::down: return mods.ctrl ? std::nullopt : std::optional(word(0x50, 0));
    case Key::left: return word(mods.ctrl ? 0x73 : 0x4B, 0);
    case Key::right: return word(mods.ctrl ? 0x74 : 0x4D, 0);
    case Key::home: return word(mods.ctrl ? 0x77 : 0x47, 0);
    case Key::end: return word(mods.ctrl ? 0x75 : 0x4F, 0);
    case Key::page_up: return word(mods.ctrl ? 0x84 : 0x49, 0);
    case Key::page_down: return word(mods.ctrl ? 0x76 : 0x51, 0);
    case Key::insert: return mods.ctrl ? std::nullopt : std::optional(word(0x52, 0));
    case Key::del: return mods.ctrl ? std::nullopt : std::optional(word(0x53, 0));
    default: return std::nullopt;
  }
}

std::optional<std::uint16_t> bios_char(unsigned char ch, Modifiers mods) {
  const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  const bool digit = ch >= '0' && ch <= '9';
  if (mods.alt) {
    if (letter) return word(kPrintableScan[ch - 0x20], 0);
    if (digit) return word(ch == '0' ? 0x81 : 0x78 + (ch - '1'), 0);
    return std::nullopt;
  }
  if (mods.ctrl && letter) return word(kPrintableScan[ch - 0x20], (ch & 0x1F));
  if (ch == '\r' || ch == '\n') return bios_key(Key::enter);
  if (ch == '\t') return bios_key(Key::tab);
  if (ch == '\b') return bios_key(Key::backspace);
  if (ch == 0x1B) return bios_key(Key::escape);
  if (ch >= 0x20 && ch <= 0x7E) return word(kPrintableScan[ch - 0x20], ch);
  if (ch >= 0x80) return word(0, ch);  // typed on the numeric pad with Alt: no scan code
  return std::nullopt;
}

std::optional<Key> key_named(std::string_view name) {
  for (const auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

}  // namespace pc
