// From the desktop's keys to the BIOS key words the program reads.
//
// Ordinary keys count by the character they type in the user's layout, so they arrive
// as text (SDL_TEXTINPUT): the key marked Z lifts the pen on any layout, in the case
// typed. Keys that type no character (Enter, Escape, Tab, Backspace, the arrows and
// the rest of the editing block, the keypad's arrows with Num Lock off, F1 to F12) and
// combinations with Ctrl or the left Alt count by the key itself, on key-down. The
// right Alt is AltGr on most layouts: it types characters and is left to the text.
//
// A few chords belong to the window and never reach the program: Alt+Enter (full
// screen), Ctrl+Alt+S (save the picture) and Ctrl+Alt+Q (held, leaves the child lock).
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hosts::sdl {

enum class Command { none, toggle_fullscreen, save_picture, leave };

struct KeyDown {
  std::optional<std::uint16_t> code;  // the BIOS key word for the program, if any
  Command command = Command::none;
};

class KeyTranslator {
 public:
  // A key went down or repeats. `mod` is SDL's modifier state at that moment.
  KeyDown key_down(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod);

  // Text that keys typed (UTF-8): one BIOS key word per character the machine's code
  // page has. The text of a key already taken on key-down (Alt+X types "x" on some
  // systems) is dropped.
  std::vector<std::uint16_t> text(std::string_view utf8);

 private:
  bool drop_text_ = false;
};

}  // namespace hosts::sdl
