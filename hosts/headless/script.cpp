/*
 * Turns script text into items one at a time, pulling bytes from a source in blocks.
 * ScriptReader::next() looks at a byte with peek(), consumes it with take(), and hands the text
 * between '<' and '>' to item(), which picks a maker from a table or falls back to a named key.
 * Makers report faults as plain strings, and next() adds the line and column. In the other
 * direction, key_in_script() finds a spelling for a key word in a table built from the same
 * pc::bios_char and pc::bios_key calls.
 */
#include "hosts/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "hosts/files/process.h"
#include "pc/keyboard/keymap.h"

namespace hosts {
namespace {

// A script file or standard input, read a block at a time.
class FileSource final : public ScriptSource {
 public:
  FileSource(int fd, bool own, std::string name, bool seekable)
      : fd_(fd), own_(own), name_(std::move(name)), buffer_(64 * 1024) {
    // The current offset is kept rather than 0, because standard input redirected from a file may
    // already stand past its beginning. -1 marks a source that cannot rewind, and a failed lseek
    // leaves the same value.
    start_ = seekable ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  }
  // A copy would close the same descriptor a second time.
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override {
    // Standard input is not owned, so descriptor 0 stays open after the source is gone.
    if (own_) ::close(fd_);
  }

  // The view points into buffer_ and holds only until the next read, which suits ScriptReader: it
  // asks for a block once the last is used up. At the end of the input the view is empty and
  // `fault` is left alone, which tells the end from a failure.
  std::string_view read(std::string& fault) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
      if (n >= 0) return {buffer_.data(), static_cast<std::size_t>(n)};
      // A signal arriving before any byte interrupts the read; that is no failure, so it is tried
      // again.
      if (errno == EINTR) continue;
      fault = "cannot read " + name_ + ": " + std::strerror(errno);
      return {};
    }
  }
  // Only the descriptor moves. A ScriptReader keeps its own end flag, place and offset, so a
  // second reading needs a new reader.
  bool rewind() override { return start_ >= 0 && ::lseek(fd_, start_, SEEK_SET) == start_; }

 private:
  int fd_;
  bool own_;
  std::string name_;
  std::vector<char> buffer_;
  off_t start_;
};

// What an item's text makes: the item, or what is wrong with it.
using Made = std::variant<ScriptItem, std::string>;

// A whole number of an item; nothing when the text is not one.
std::optional<std::variant<int, std::string>> whole_number(std::string_view t) {
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The form is judged before the range: "99999999999x" is no number, while "99999999999" is one
  // that is too large. from_chars accepts a leading '-' but no '+' and no space.
  if (t.empty() || end != t.data() + t.size() || ec == std::errc::invalid_argument) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::string(t) + " is too large";
  return v;
}

// The path is everything after the first space, so it may hold spaces itself: <shot a b.png> names
// "a b.png".
Made shot(std::string_view, std::string_view rest) {
  if (rest.empty()) return "<shot> needs a file name";
  return ShotItem{std::string(rest)};
}

// Splits at the first space: "10 20" gives "10" and "20". Without a space the second text is
// empty, and with two spaces it begins with one; whole_number refuses both.
Made move(std::string_view, std::string_view rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view texts[] = {rest.substr(0, space),
                                    space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1)};
  int xy[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const auto n = whole_number(texts[i]);
    if (!n) return "<move X Y> needs two whole numbers";
    if (const auto* too_large = std::get_if<std::string>(&*n)) return "<move X Y>: " + *too_large;
    xy[i] = std::get<int>(*n);
  }
  return MoveItem{xy[0], xy[1]};
}

// Serves three words. "press" sets only the press flag, "release" only the release flag, and
// "click", being neither word, sets both.
Made button(std::string_view word, std::string_view rest) {
  constexpr std::pair<std::string_view, pc::MouseButton> kButtons[] = {
      {"left", pc::MouseButton::left}, {"right", pc::MouseButton::right}, {"middle", pc::MouseButton::middle}};
  for (const auto& [name, b] : kButtons)
    if (rest == name) return ButtonItem{b, word != "release", word != "press"};
  return "<" + std::string(word) + " B> needs left, right or middle";
}

// Parses as unsigned, so "-5" is no number here. The longest pause is 4294967295 ms; 4294967296 is
// reported as too large.
Made wait(std::string_view, std::string_view rest) {
  std::uint32_t ms = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), ms);
  if (rest.empty() || end != rest.data() + rest.size() || ec == std::errc::invalid_argument)
    return "<wait MS> needs a whole number of milliseconds";
  if (ec == std::errc::result_out_of_range) return "<wait MS>: " + std::string(rest) + " is too large";
  return WaitItem{ms};
}

// The blocks of items handed over in one wait.
enum class Block { none, typeahead, together };

// The items with a word of their own. Named keys are the rest.
struct ItemKind {
  std::string_view word;
  // Must be set in each row, since item() returns it without a null test, unlike the next field.
  const char* inside_typeahead;  // the fault when it stands between <typeahead> and </typeahead>
  const char* inside_together;   // and between <together> and </together> (null: allowed)
  // Gets the word too, because button() serves several rows and tells them apart by it.
  Made (*make)(std::string_view word, std::string_view rest);
};
constexpr ItemKind kItemKinds[] = {
    {"shot", "<shot> inside <typeahead>", "<shot> inside <together>", shot},
    {"move", "mouse items cannot be typed ahead", nullptr, move},
    {"press", "mouse items cannot be typed ahead", nullptr, button},
    {"release", "mouse items cannot be typed ahead", nullptr, button},
    {"click", "mouse items cannot be typed ahead", nullptr, button},
    {"wait", "<wait> inside <typeahead>", "<wait> inside <together>", wait},
};

// A named key, perhaps with modifiers; nothing when no key has the name.
std::optional<KeyItem> named_key(std::string_view name) {
  pc::Modifiers mods;
  // Prefixes come off in whatever order they stand, so <Shift+Ctrl+Left> and <Ctrl+Shift+Left>
  // make the same key. Their case must match exactly.
  for (;;) {
    if (name.starts_with("Ctrl+"))
      mods.ctrl = true, name.remove_prefix(5);
    else if (name.starts_with("Alt+"))
      mods.alt = true, name.remove_prefix(4);
    else if (name.starts_with("Shift+"))
      mods.shift = true, name.remove_prefix(6);
    else
      break;
  }
  // A known name gives an item even when its code is empty. The empty result of this function
  // means something else: an unknown name.
  if (const auto k = pc::key_named(name)) return KeyItem{pc::bios_key(*k, mods)};
  // A single character counts only with a modifier. A bare <a> is refused as unknown, since a
  // plain "a" already types it.
  if (name.size() == 1 && (mods.ctrl || mods.alt || mods.shift)) {
    unsigned char ch = static_cast<unsigned char>(name[0]);
    // Shift changes letters only: 'a' (0x61) becomes 'A' (0x41), while <Shift+1> passes '1' on
    // with the shift flag set.
    if (mods.shift && ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
    return KeyItem{pc::bios_char(ch, mods)};
  }
  return std::nullopt;
}

// The block is checked before the maker runs, so a <shot> without a name inside <typeahead> is
// reported for its position, not for the missing name.
Made item(std::string_view body, Block block) {
  const std::size_t space = body.find(' ');
  const std::string_view word = body.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view{} : body.substr(space + 1);
  for (const ItemKind& kind : kItemKinds) {
    if (kind.word != word) continue;
    if (block == Block::typeahead) return kind.inside_typeahead;
    if (block == Block::together && kind.inside_together != nullptr) return kind.inside_together;
    return kind.make(word, rest);
  }
  // Key names hold no space, so <Ctrl+ > is unknown; the space key is written <Ctrl+Space>.
  if (space == std::string_view::npos)
    if (auto key = named_key(body)) return *key;
  return "unknown item <" + std::string(body) + ">";
}

}  // namespace

std::variant<std::unique_ptr<ScriptSource>, std::string> open_script_file(const std::string& path) {
  int fd = 0;
  std::string name = "standard input";
  if (path == "-") {
    // F_GETFL changes nothing and fails when descriptor 0 is not open at this moment.
    if (standard_input_was_closed() || ::fcntl(0, F_GETFL) < 0) return "cannot read standard input: it is closed";
  } else {
    name = "input file " + path;
    // O_NOCTTY keeps a terminal given as the path from becoming the controlling one, and O_CLOEXEC
    // keeps the descriptor out of programs started later.
    fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "cannot read " + name + ": " + std::strerror(errno);
  }
  // A folder opens for reading without an error, so its type has to be asked for to name the fault
  // here instead of at the first read.
  struct stat st {};
  std::string fault;
  if (::fstat(fd, &st) != 0)
    fault = "cannot read " + name + ": " + std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    fault = "cannot read " + name + ": it is a folder";
  if (!fault.empty()) {
    // No FileSource owns the descriptor yet, so it is closed by hand. The message was made first
    // because close may change errno.
    if (path != "-") ::close(fd);
    return fault;
  }
  return std::make_unique<FileSource>(fd, path != "-", name, S_ISREG(st.st_mode));
}

// Reads a new block only when the old one is empty. Once ended_ is set the source is not asked
// again, and -1 or -2 is repeated on each call. The cast makes byte 0xFF come out as 255 and not
// as -1.
int ScriptReader::peek() {
  while (block_.empty()) {
    if (ended_) return read_fault_.empty() ? -1 : -2;
    block_ = source_.read(read_fault_);
    if (block_.empty()) ended_ = true;
  }
  return static_cast<unsigned char>(block_.front());
}

// Needs a peek() that returned a byte just before, since it takes the front of block_ unchecked.
// Columns count bytes, so a character of two bytes moves the column by two.
void ScriptReader::take() {
  const char c = block_.front();
  block_.remove_prefix(1);
  ++offset_;
  if (c == '\n') {
    ++here_.line;
    here_.column = 1;
  } else {
    ++here_.column;
  }
}

ScriptError ScriptReader::fault(Place at, const std::string& what) {
  return ScriptError{"script line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + what};
}

std::variant<std::monostate, ScriptItem, ScriptError> ScriptReader::next() {
  // Between <typeahead> and </typeahead> keys are gathered into one item, and between
  // <together> and </together> keys, moves and buttons.
  Block block = Block::none;
  // Faults about a block that never ends point at its opening tag, not at the place where the
  // reader gave up.
  Place block_at;
  std::uint64_t block_start = 0;
  std::vector<std::uint16_t> typed_ahead;
  std::vector<Step> steps;
  const auto block_name = [&block] { return std::string(block == Block::typeahead ? "typeahead" : "together"); };
  for (;;) {
    // Taken before the byte is consumed, so that a fault names where the item begins even after
    // here_ has moved on.
    const Place at = here_;
    const int c = peek();
    if (c == -2) return ScriptError{read_fault_};
    if (c == -1) {
      if (block != Block::none) return fault(block_at, "<" + block_name() + "> without </" + block_name() + ">");
      return std::monostate{};
    }
    // Counts the bytes since the opening tag, tags and newlines included. The test runs once per
    // character or item, so the last item may carry a block past the limit before it is refused.
    if (block != Block::none && offset_ - block_start > kLongestItem)
      return fault(block_at, "<" + block_name() + "> longer than 1 MB (is </" + block_name() + "> missing?)");
    take();
    if (c == '\n' || c == '\r') continue;

    std::optional<std::uint16_t> code;
    if (c != '<') {
      code = pc::bios_char(static_cast<unsigned char>(c));
      if (!code) return fault(at, "no key types the character code " + std::to_string(c));
    } else if (peek() == '<') {
      take();
      code = pc::bios_char('<');
    } else {
      // An item ends at the first '>' on its line.
      std::string body;
      for (;;) {
        const int d = peek();
        if (d == -2) return ScriptError{read_fault_};
        if (d == -1 || d == '\n' || d == '\r' || d == '<')
          return fault(at, "'<' without a closing '>' on its line (type '<' as '<<')");
        take();
        if (d == '>') break;
        // Tested before the byte is added, so a body of exactly kLongestItem bytes passes if '>'
        // follows.
        if (body.size() == kLongestItem) return fault(at, "an item longer than 1 MB");
        body += static_cast<char>(d);
      }
      if (body == "typeahead" || body == "together") {
        // Blocks do not nest, not even one kind in the other.
        if (block != Block::none) return fault(at, "<" + body + "> inside <" + block_name() + ">");
        block = body == "typeahead" ? Block::typeahead : Block::together;
        block_at = at;
        block_start = offset_;
        continue;
      }
      if (body == "/typeahead" || body == "/together") {
        // Dropping the slash leaves the name to compare, so </together> cannot close a
        // <typeahead>. An empty block is accepted and gives an item with nothing in it.
        if (block == Block::none || body.substr(1) != block_name())
          return fault(at, "<" + body + "> without <" + body.substr(1) + ">");
        if (block == Block::typeahead) return TypeaheadItem{std::move(typed_ahead)};
        return TogetherItem{std::move(steps)};
      }
      Made made = item(body, block);
      if (const auto* what = std::get_if<std::string>(&made)) return fault(at, *what);
      auto& made_item = std::get<ScriptItem>(made);
      // Exactly one of the three matches, because item() has already refused <shot> and <wait> in
      // a block.
      if (block == Block::together) {
        if (auto* key = std::get_if<KeyItem>(&made_item)) steps.emplace_back(*key);
        if (auto* moved = std::get_if<MoveItem>(&made_item)) steps.emplace_back(*moved);
        if (auto* pressed = std::get_if<ButtonItem>(&made_item)) steps.emplace_back(*pressed);
        continue;
      }
      // Inside <typeahead> only keys get this far, so whatever returns here stood outside a block.
      if (!std::holds_alternative<KeyItem>(made_item)) return std::move(made_item);
      code = std::get<KeyItem>(made_item).code;
    }
    // A key without a code is still an item here and a step in <together>, but <typeahead> drops
    // it, since its list holds plain codes.
    if (block == Block::none) return KeyItem{code};
    if (block == Block::together) {
      steps.emplace_back(KeyItem{code});
    } else if (code) {
      typed_ahead.push_back(*code);
    }
  }
}

std::optional<std::string> key_in_script(std::uint16_t code) {
  // Every key word a script can type, each with its shortest spelling, found once.
  static const std::vector<std::pair<std::uint16_t, std::string>> spellings = [] {
    std::vector<std::pair<std::uint16_t, std::string>> all;
    // Keeps one text per key word. Only a strictly shorter text replaces an earlier one, so among
    // equal lengths the first offered stays.
    const auto offer = [&all](std::optional<std::uint16_t> word, std::string text) {
      if (!word) return;
      for (auto& [w, t] : all)
        if (w == *word) {
          if (text.size() < t.size()) t = std::move(text);
          return;
        }
      all.emplace_back(*word, std::move(text));
    };
    for (int ch = 1; ch < 256; ++ch) {
      const auto byte = static_cast<unsigned char>(ch);
      if (ch == '<') {
        offer(pc::bios_char(byte), "<<");
      } else if (ch >= 0x20 && ch != 0x7F) {  // control characters by their names
        offer(pc::bios_char(byte), std::string(1, static_cast<char>(byte)));
      }
      // '<' and '>' are left out because next() could not read them inside an item, and the space
      // because item() would split there.
      if (ch >= 0x21 && ch < 0x7F && ch != '<' && ch != '>') {
        // The flags stand in the order shift, ctrl, alt, as in the loop over the names below.
        offer(pc::bios_char(byte, {false, true, false}), "<Ctrl+" + std::string(1, static_cast<char>(byte)) + ">");
        offer(pc::bios_char(byte, {false, false, true}), "<Alt+" + std::string(1, static_cast<char>(byte)) + ">");
      }
    }
    constexpr std::string_view kNames[] = {"Enter",  "Esc",   "Space", "Tab", "Backspace", "Up",       "Down",
                                           "Left",   "Right", "Home",  "End", "PageUp",    "PageDown", "Insert",
                                           "Delete", "F1",    "F2",    "F3",  "F4",        "F5",       "F6",
                                           "F7",     "F8",    "F9",    "F10"};
    for (const std::string_view name : kNames) {
      // Dereferenced unchecked, so each entry of kNames must be a name that pc::key_named knows.
      const pc::Key key = *pc::key_named(name);
      // The bits of m are 1 for Shift, 2 for Ctrl and 4 for Alt, so m = 3 with "Left" offers
      // "<Ctrl+Shift+Left>".
      for (int m = 0; m < 8; ++m) {
        const pc::Modifiers mods{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
        const std::string text = std::string((m & 2) != 0 ? "Ctrl+" : "") + ((m & 4) != 0 ? "Alt+" : "") +
                                 ((m & 1) != 0 ? "Shift+" : "") + std::string(name);
        offer(pc::bios_key(key, mods), "<" + text + ">");
      }
    }
    return all;
  }();
  for (const auto& [w, text] : spellings)
    if (w == code) return text;
  return std::nullopt;
}

// The items own their strings, so `text` need only live until the return. A fault discards the
// items read before it.
std::variant<std::vector<ScriptItem>, ScriptError> parse_script(std::string_view text) {
  TextSource source(text);
  ScriptReader reader(source);
  std::vector<ScriptItem> items;
  for (;;) {
    auto next = reader.next();
    if (auto* e = std::get_if<ScriptError>(&next)) return std::move(*e);
    if (std::holds_alternative<std::monostate>(next)) return items;
    items.push_back(std::move(std::get<ScriptItem>(next)));
  }
}

}  // namespace hosts
