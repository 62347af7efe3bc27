#include "hosts/sdl/keys.h"

#include <array>
#include <utility>

#include "pc/keyboard/keymap.h"

namespace hosts::sdl {
namespace {

// The upper half of code page 437 as far as keyboards type it: accented letters,
// currency and a few signs. Box drawing and most Greek letters are left out.
constexpr std::array<std::pair<char32_t, unsigned char>, 56> kUpperHalf = {{
    {0xC7, 0x80}, {0xFC, 0x81}, {0xE9, 0x82}, {0xE2, 0x83}, {0xE4, 0x84}, {0xE0, 0x85}, {0xE5, 0x86},   {0xE7, 0x87},
    {0xEA, 0x88}, {0xEB, 0x89}, {0xE8, 0x8A}, {0xEF, 0x8B}, {0xEE, 0x8C}, {0xEC, 0x8D}, {0xC4, 0x8E},   {0xC5, 0x8F},
    {0xC9, 0x90}, {0xE6, 0x91}, {0xC6, 0x92}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF2, 0x95}, {0xFB, 0x96},   {0xF9, 0x97},
    {0xFF, 0x98}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0x20A7, 0x9E}, {0x192, 0x9F},
    {0xE1, 0xA0}, {0xED, 0xA1}, {0xF3, 0xA2}, {0xFA, 0xA3}, {0xF1, 0xA4}, {0xD1, 0xA5}, {0xAA, 0xA6},   {0xBA, 0xA7},
    {0xBF, 0xA8}, {0xAC, 0xAA}, {0xBD, 0xAB}, {0xBC, 0xAC}, {0xA1, 0xAD}, {0xAB, 0xAE}, {0xBB, 0xAF},   {0xDF, 0xE1},
    {0xB5, 0xE6}, {0xB1, 0xF1}, {0xF7, 0xF6}, {0xB0, 0xF8}, {0xB7, 0xFA}, {0xB2, 0xFD}, {0x3C0, 0xE3},  {0x2310, 0xA9},
}};

// The keys that count by themselves rather than by a character.
std::optional<pc::Key> special_key(SDL_Keycode sym, SDL_Scancode scancode, bool num_lock) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return pc::Key::enter;
    case SDLK_ESCAPE: return pc::Key::escape;
    case SDLK_TAB: return pc::Key::tab;
    case SDLK_BACKSPACE: return pc::Key::backspace;
    case SDLK_UP: return pc::Key::up;
    case SDLK_DOWN: return pc::Key::down;
    case SDLK_LEFT: return pc::Key::left;
    case SDLK_RIGHT: return pc::Key::right;
    case SDLK_HOME: return pc::Key::home;
    case SDLK_END: return pc::Key::end;
    case SDLK_PAGEUP: return pc::Key::page_up;
    case SDLK_PAGEDOWN: return pc::Key::page_down;
    case SDLK_INSERT: return pc::Key::insert;
    case SDLK_DELETE: return pc::Key::del;
    case SDLK_F1: return pc::Key::f1;
    case SDLK_F2: return pc::Key::f2;
    case SDLK_F3: return pc::Key::f3;
    case SDLK_F4: return pc::Key::f4;
    case SDLK_F5: return pc::Key::f5;
    case SDLK_F6: return pc::Key::f6;
    case SDLK_F7: return pc::Key::f7;
    case SDLK_F8: return pc::Key::f8;
    case SDLK_F9: return pc::Key::f9;
    case SDLK_F10: return pc::Key::f10;
    case SDLK_F11: return pc::Key::f11;
    case SDLK_F12: return pc::Key::f12;
    default: break;
  }
  // With Num Lock on the keypad types digits (as text); with it off it is the second
  // block of arrows. Its position, not the layout, says which key it is.
  if (num_lock) return std::nullopt;
  switch (scancode) {
    case SDL_SCANCODE_KP_8: return pc::Key::up;
    case SDL_SCANCODE_KP_2: return pc::Key::down;
    case SDL_SCANCODE_KP_4: return pc::Key::left;
    case SDL_SCANCODE_KP_6: return pc::Key::right;
    case SDL_SCANCODE_KP_7: return pc::Key::home;
    case SDL_SCANCODE_KP_1: return pc::Key::end;
    case SDL_SCANCODE_KP_9: return pc::Key::page_up;
    case SDL_SCANCODE_KP_3: return pc::Key::page_down;
    case SDL_SCANCODE_KP_0: return pc::Key::insert;
    case SDL_SCANCODE_KP_PERIOD: return pc::Key::del;
    default: return std::nullopt;
  }
}

// Decodes UTF-8; malformed bytes become U+FFFD, which no key types.
std::vector<char32_t> decode_utf8(std::string_view s) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1Fu, extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0Fu, extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07u, extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (n & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

std::optional<unsigned char> cp437_of(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  for (const auto& [u, b] : kUpperHalf)
    if (u == c) return b;
  return std::nullopt;
}

KeyDown KeyTranslator::key_down(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool any_alt = (mod & KMOD_ALT) != 0;
  const bool left_alt = (mod & KMOD_LALT) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool num_lock = (mod & KMOD_NUM) != 0;
  drop_text_ = false;

  KeyDown out;
  if (any_alt && !ctrl && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
    out.command = Command::toggle_fullscreen;
  } else if (ctrl && any_alt && sym == SDLK_s) {
    out.command = Command::save_picture;
  } else if (ctrl && any_alt && sym == SDLK_q) {
    out.command = Command::leave;
  }
  if (out.command != Command::none) {
    drop_text_ = true;
    return out;
  }

  if (const auto key = special_key(sym, scancode, num_lock)) {
    drop_text_ = true;
    out.code = pc::bios_key(*key, {shift, ctrl, any_alt});
    return out;
  }
  // Space types a space as text; only with Ctrl or Alt is it a key of its own.
  if (sym == SDLK_SPACE && (ctrl || left_alt)) {
    drop_text_ = true;
    out.code = pc::bios_key(pc::Key::space, {shift, ctrl, left_alt});
    return out;
  }
  if (ctrl || left_alt) {
    // The layout's character for the key (its unshifted one) with the combination.
    drop_text_ = true;
    if (sym >= 0x20 && sym < 0x7F) out.code = pc::bios_char(static_cast<unsigned char>(sym), {shift, ctrl, left_alt});
    return out;
  }
  return out;  // an ordinary key: its character follows as text
}

std::vector<std::uint16_t> KeyTranslator::text(std::string_view utf8) {
  std::vector<std::uint16_t> codes;
  if (drop_text_) {
    drop_text_ = false;
    return codes;
  }
  for (const char32_t c : decode_utf8(utf8)) {
    const auto byte = cp437_of(c);
    if (!byte) continue;
    if (const auto code = pc::bios_char(*byte)) codes.push_back(*code);
  }
  return codes;
}

std::string cp437_text(std::string_view utf8) {
  std::string out;
  for (const char32_t c : decode_utf8(utf8)) out.push_back(static_cast<char>(cp437_of(c).value_or('?')));
  return out;
}

}  // namespace hosts::sdl
