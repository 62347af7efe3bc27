// Input scripts for the headless host. Every character is typed as that key, except
// that newlines are ignored and "<<" types "<"; "<...>" is an item:
//   <Enter> <Esc> <Space> <Tab> <Backspace> <Up> <Down> <Left> <Right> <Home> <End>
//   <PageUp> <PageDown> <Insert> <Delete> <F1> ... <F12>, each also with Ctrl+, Alt+
//   or Shift+ in front (<Alt+F4>, <Ctrl+c>, <Alt+x>);
//   <move X Y>, <press B>, <release B>, <click B> for B = left, right or middle;
//   <shot PATH> saves the screen as a PNG;
//   <typeahead> ... </typeahead> puts the keys between them into the keyboard buffer
//   at once (keys beyond its room are lost, as on the machine).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/host.h"

namespace hosts {

struct KeyItem {
  std::optional<std::uint16_t> code;  // none: a key the BIOS service does not return
};
struct MoveItem {
  int x, y;
};
struct ButtonItem {
  pc::MouseButton button;
  bool press, release;  // a click is both
};
struct ShotItem {
  std::string path;
};
struct TypeaheadItem {
  std::vector<std::uint16_t> codes;
};
using ScriptItem = std::variant<KeyItem, MoveItem, ButtonItem, ShotItem, TypeaheadItem>;

struct ScriptError {
  std::string message;  // one line: where and what
};

// Parses a whole script; on error returns the first fault with its line and column.
std::variant<std::vector<ScriptItem>, ScriptError> parse_script(std::string_view text);

}  // namespace hosts
