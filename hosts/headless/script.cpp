#include "hosts/headless/script.h"

#include <algorithm>
#include <charconv>

#include "pc/keyboard/keymap.h"

namespace hosts {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::variant<std::vector<ScriptItem>, ScriptError> run() {
    std::vector<ScriptItem> items;
    // Keys between <typeahead> and </typeahead> go into the last item; nothing else is
    // added to `items` meanwhile, so the pointer stays valid.
    std::vector<std::uint16_t>* typeahead = nullptr;
    while (pos_ < text_.size()) {
      const std::size_t start = pos_;
      const char c = text_[pos_];
      if (c == '\n' || c == '\r') {
        advance(1);
        continue;
      }
      if (c == '<' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '<') {
        advance(2);
        if (!add_key(pc::bios_char('<'), items, typeahead)) return fault(start, "cannot type '<'");
        continue;
      }
      if (c != '<') {
        advance(1);
        const auto code = pc::bios_char(static_cast<unsigned char>(c));
        if (!code)
          return fault(start, "no key types the character code " + std::to_string(static_cast<unsigned char>(c)));
        add_key(code, items, typeahead);
        continue;
      }
      const std::size_t close = text_.find('>', pos_);
      if (close == std::string_view::npos) return fault(start, "'<' without a closing '>' (type '<' as '<<')");
      const std::string_view body = text_.substr(pos_ + 1, close - pos_ - 1);
      advance(close + 1 - pos_);
      if (body == "typeahead") {
        if (typeahead != nullptr) return fault(start, "<typeahead> inside <typeahead>");
        items.emplace_back(TypeaheadItem{});
        typeahead = &std::get<TypeaheadItem>(items.back()).codes;
        continue;
      }
      if (body == "/typeahead") {
        if (typeahead == nullptr) return fault(start, "</typeahead> without <typeahead>");
        typeahead = nullptr;
        continue;
      }
      const std::size_t space = body.find(' ');
      const std::string_view word = body.substr(0, space);
      const std::string_view rest = space == std::string_view::npos ? std::string_view{} : body.substr(space + 1);
      if (word == "shot") {
        if (typeahead != nullptr) return fault(start, "<shot> inside <typeahead>");
        if (rest.empty()) return fault(start, "<shot> needs a file name");
        items.emplace_back(ShotItem{std::string(rest)});
        continue;
      }
      if (word == "move") {
        if (typeahead != nullptr) return fault(start, "mouse items cannot be typed ahead");
        const auto xy = two_numbers(rest);
        if (!xy) return fault(start, "<move X Y> needs two whole numbers");
        items.emplace_back(MoveItem{xy->first, xy->second});
        continue;
      }
      if (word == "press" || word == "release" || word == "click") {
        if (typeahead != nullptr) return fault(start, "mouse items cannot be typed ahead");
        pc::MouseButton b;
        if (rest == "left")
          b = pc::MouseButton::left;
        else if (rest == "right")
          b = pc::MouseButton::right;
        else if (rest == "middle")
          b = pc::MouseButton::middle;
        else
          return fault(start, "<" + std::string(word) + " B> needs left, right or middle");
        items.emplace_back(ButtonItem{b, word != "release", word != "press"});
        continue;
      }
      if (!rest.empty()) return fault(start, "unknown item <" + std::string(body) + ">");
      const auto code = named_key(body);
      if (!code) return fault(start, "unknown item <" + std::string(body) + ">");
      add_key(*code, items, typeahead);
    }
    if (typeahead != nullptr) return fault(pos_, "<typeahead> without </typeahead>");
    return items;
  }

 private:
  // A named key, perhaps with modifiers; the outer optional says whether the name is
  // known, the inner one whether the BIOS service returns a key for it.
  static std::optional<std::optional<std::uint16_t>> named_key(std::string_view name) {
    pc::Modifiers mods;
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
    if (const auto k = pc::key_named(name)) return std::optional<std::optional<std::uint16_t>>(pc::bios_key(*k, mods));
    if (name.size() == 1 && (mods.ctrl || mods.alt || mods.shift)) {
      unsigned char ch = static_cast<unsigned char>(name[0]);
      if (mods.shift && ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
      return std::optional<std::optional<std::uint16_t>>(pc::bios_char(ch, mods));
    }
    return std::nullopt;
  }

  static std::optional<std::pair<int, int>> two_numbers(std::string_view s) {
    const std::size_t space = s.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view t) -> std::optional<int> {
      int v = 0;
      const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
      return v;
    };
    const auto x = number(s.substr(0, space));
    const auto y = number(s.substr(space + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
  }

  static bool add_key(std::optional<std::uint16_t> code, std::vector<ScriptItem>& items,
                      std::vector<std::uint16_t>* typeahead) {
    if (typeahead != nullptr) {
      if (code) typeahead->push_back(*code);
    } else {
      items.emplace_back(KeyItem{code});
    }
    return true;
  }

  void advance(std::size_t n) { pos_ = std::min(pos_ + n, text_.size()); }

  ScriptError fault(std::size_t at, const std::string& what) const {
    // Recount the line of `at` (it may precede the current position).
    int line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i)
      if (text_[i] == '\n') ++line, line_start = i + 1;
    return ScriptError{"script line " + std::to_string(line) + ", column " + std::to_string(at - line_start + 1) +
                       ": " + what};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::variant<std::vector<ScriptItem>, ScriptError> parse_script(std::string_view text) { return Parser(text).run(); }

}  // namespace hosts
