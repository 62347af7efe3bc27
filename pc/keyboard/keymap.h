// The one translation from keys to BIOS key words (scan code << 8 | character), as the
// keyboard BIOS of the time hands them to its "take a key" and "test for a key"
// services. Every host uses it: the script parser, the window and the web page.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {

// Keys that are not typed as a character.
enum class Key {
  enter,
  escape,
  space,
  tab,
  backspace,
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key word for a special key, or nothing when the BIOS service gives no key for
// it (F11 and F12, and combinations such as Alt with an arrow).
std::optional<std::uint16_t> bios_key(Key key, Modifiers mods = {});

// The key word for a typed character (what the user's layout produced, code page 437
// byte). Ctrl with a letter gives its control character, Alt with a letter or digit
// gives character 0 and the key's scan code. Nothing for characters no key types.
std::optional<std::uint16_t> bios_char(unsigned char ch, Modifiers mods = {});

// Looks up a key by its script name ("Enter", "Esc", "Up", "F1", ...).
std::optional<Key> key_named(std::string_view name);

}  // namespace pc
