// Input scripts for the headless host. Every character is typed as that key, except
// that newlines are ignored and "<<" types "<"; "<...>" is an item, which ends on its
// own line:
//   <Enter> <Esc> <Space> <Tab> <Backspace> <Up> <Down> <Left> <Right> <Home> <End>
//   <PageUp> <PageDown> <Insert> <Delete> <F1> ... <F12>, each also with Ctrl+, Alt+
//   or Shift+ in front (<Alt+F4>, <Ctrl+c>, <Alt+x>);
//   <move X Y>, <press B>, <release B>, <click B> for B = left, right or middle;
//   <shot PATH> saves the screen as a PNG;
//   <typeahead> ... </typeahead> puts the keys between them into the keyboard buffer
//   at once (keys beyond its room are lost, as on the machine);
//   <wait MS> is the pause before the next item, in milliseconds: a recording keeps
//   the pace it was drawn at, which a replay follows only when asked to;
//   <together> ... </together> hands the keys, moves and buttons between them to the
//   machine in one wait, in order, as a window does with events that came at once.
//
// A script is read as a stream, one item at a time, so that its length costs no
// memory; only a single item (or typeahead block) longer than kLongestItem is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
struct WaitItem {
  std::uint32_t ms;
};
using Step = std::variant<KeyItem, MoveItem, ButtonItem>;
struct TogetherItem {
  std::vector<Step> steps;
};
using ScriptItem = std::variant<KeyItem, MoveItem, ButtonItem, ShotItem, TypeaheadItem, WaitItem, TogetherItem>;

struct ScriptError {
  std::string message;  // one line: where and what
};

// The longest single item, or block between <typeahead> or <together> and its end, in
// bytes.
inline constexpr std::size_t kLongestItem = 1 << 20;

// Where the text of a script comes from, a block at a time.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The next bytes: empty at the end of the script. On a read failure returns nothing
  // and sets `fault` to a one-line message.
  virtual std::string_view read(std::string& fault) = 0;
  // Goes back to the start of the script, for a second reading. False when the
  // source cannot (a pipe, a terminal).
  virtual bool rewind() { return false; }
};

// A script held in memory (--input=SCRIPT, tests).
class TextSource final : public ScriptSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  std::string_view read(std::string&) override { return std::exchange(unread_, std::string_view{}); }
  bool rewind() override {
    unread_ = text_;
    return true;
  }

 private:
  std::string_view text_;
  std::string_view unread_ = text_;
};

// Opens the script file `path` ("-": standard input). Returns the source, or a
// one-line message: a missing file, a folder, a closed standard input.
std::variant<std::unique_ptr<ScriptSource>, std::string> open_script_file(const std::string& path);

// Parses a script as it is read.
class ScriptReader {
 public:
  explicit ScriptReader(ScriptSource& source) : source_(source) {}
  // The next item, std::monostate at the end of the script, or the first fault (with
  // the line and column where the faulty item begins, or the reason a read failed).
  std::variant<std::monostate, ScriptItem, ScriptError> next();

 private:
  struct Place {
    std::uint64_t line = 1, column = 1;
  };
  int peek();  // the next byte, -1 at the end, -2 after a read failure
  void take();
  [[nodiscard]] static ScriptError fault(Place at, const std::string& what);

  ScriptSource& source_;
  std::string_view block_;
  std::string read_fault_;
  bool ended_ = false;
  Place here_;
  std::uint64_t offset_ = 0;  // bytes taken
};

// How a script types the key word `code`: a character ("a", "<<") or an item
// ("<Enter>", "<Ctrl+Left>", "<Alt+x>"); nothing when no script can type it.
std::optional<std::string> key_in_script(std::uint16_t code);

// Parses a whole script held in memory; on error returns the first fault.
std::variant<std::vector<ScriptItem>, ScriptError> parse_script(std::string_view text);

}  // namespace hosts
