// From the browser's key events to BIOS key words. The page sends each keydown as the
// browser describes it; this picks what the keyboard BIOS would have handed over, with
// the PC's one key table (pc/keyboard/keymap.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/keyboard/keymap.h"

namespace hosts {

// One keydown as the page sees it: `code` names the key's position
// (KeyboardEvent.code, "ArrowUp", "F5", "KeyQ"), `key` what the user's layout made of
// it (KeyboardEvent.key: "a", "é", "ArrowUp" from the numeric pad, "Dead", ...).
// AltGr must already be taken out of `mods`: it types a character, it is no Ctrl+Alt.
struct PageKey {
  std::string_view code;
  std::string_view key;
  pc::Modifiers mods;
};

// Special keys (arrows, function keys, Enter, ...) go by their position, so they do
// the same on every layout; everything else by the character the layout typed. Nothing
// when the BIOS gives no key for it (F11, F12, dead keys, characters code page 437
// lacks).
std::optional<std::uint16_t> page_key_word(const PageKey& key);

}  // namespace hosts
