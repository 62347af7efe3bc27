#include "hosts/sdl/keys.h"

#include "pc/console/cp437.h"
#include "pc/keyboard/keymap.h"

namespace hosts::sdl {
namespace {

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

}  // namespace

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
  for (const char32_t c : pc::cp437::decode_utf8(utf8)) {
    const auto byte = pc::cp437::from_unicode(c);
    if (!byte) continue;
    if (const auto code = pc::bios_char(*byte)) codes.push_back(*code);
  }
  return codes;
}

}  // namespace hosts::sdl
