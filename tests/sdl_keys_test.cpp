// From the desktop's key events to the BIOS key words the program reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/keys.h"

namespace {

using hosts::sdl::Command;
using hosts::sdl::KeyTranslator;

// One event of a key sequence: a key going down (with SDL's modifier state), or the
// text the system typed for it.
struct Event {
  // Chooses which fields count: when true only typed is read, when false only sym, scancode and
  // mod.
  bool text;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  std::uint16_t mod;
  std::string typed;
};
Event down(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod = KMOD_NONE) {
  return {false, sym, scancode, mod, {}};
}
Event text(std::string typed) { return {true, 0, SDL_SCANCODE_UNKNOWN, 0, std::move(typed)}; }

// The expected codes and commands are listed in the order they come out. Rows that leave out
// commands expect none, so a stray window command fails them too.
struct Case {
  const char* name;
  std::vector<Event> events;
  // The high byte is the scan code and the low byte the character: 0x2C7A is scan code 2C with 'z'
  // (7A). Keys without a character have a low byte of 0, as F1 has in 0x3B00, and a character that
  // no US key types has a high byte of 0, as in 0x0084.
  std::vector<std::uint16_t> codes;
  std::vector<Command> commands = {};
};

// Plain characters are expected from the text event, not from the key press, which is how the
// layout decides them: AltGr+Q typing "@" gives 0x0340, the word of the US key 2. Keys such as
// Enter and the arrows, and Ctrl or Alt combinations, give their word on the press. Text that
// follows such a combination must be dropped, but the next key press ends that, so Alt+X and then
// a typed "a" gives 0x2D00 and 0x1E61.
TEST(KeyTranslator, SequencesGiveBiosKeyWords) {
  const std::vector<Case> cases = {
      {"letter as typed", {down(SDLK_z, SDL_SCANCODE_Z), text("z")}, {0x2C7A}},
      {"upper case with Shift", {down(SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT), text("Z")}, {0x2C5A}},
      {"upper case with Caps Lock", {down(SDLK_q, SDL_SCANCODE_Q, KMOD_CAPS), text("Q")}, {0x1051}},
      // On a German keyboard the key marked Z sits where a US keyboard has Y.
      {"key marked Z on a German layout", {down(SDLK_z, SDL_SCANCODE_Y), text("z")}, {0x2C7A}},
      {"AltGr types the layout's character", {down(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), text("@")}, {0x0340}},
      {"umlaut in code page 437", {down(0xE4, SDL_SCANCODE_APOSTROPHE), text("\xC3\xA4")}, {0x0084}},
      {"sharp s", {text("\xC3\x9F")}, {0x00E1}},
      {"character the code page lacks", {text("\xE2\x82\xAC")}, {}},
      {"text of several characters", {text("ab")}, {0x1E61, 0x3062}},
      {"malformed text",
       {text("\xC3"),
        text("\xFF"
             "a"),
        text("\xE2\x82")},
       {0x1E61}},
      {"space once", {down(SDLK_SPACE, SDL_SCANCODE_SPACE), text(" ")}, {0x3920}},
      {"Enter", {down(SDLK_RETURN, SDL_SCANCODE_RETURN)}, {0x1C0D}},
      {"keypad Enter", {down(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM)}, {0x1C0D}},
      {"Ctrl+Enter", {down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL)}, {0x1C0A}},
      {"Escape", {down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {0x011B}},
      {"Tab and Shift+Tab",
       {down(SDLK_TAB, SDL_SCANCODE_TAB), down(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_RSHIFT)},
       {0x0F09, 0x0F00}},
      {"Backspace", {down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, {0x0E08}},
      {"arrows",
       {down(SDLK_UP, SDL_SCANCODE_UP), down(SDLK_DOWN, SDL_SCANCODE_DOWN), down(SDLK_LEFT, SDL_SCANCODE_LEFT),
        down(SDLK_RIGHT, SDL_SCANCODE_RIGHT)},
       {0x4800, 0x5000, 0x4B00, 0x4D00}},
      {"keypad arrows with Num Lock off",
       {down(SDLK_KP_8, SDL_SCANCODE_KP_8), down(SDLK_KP_2, SDL_SCANCODE_KP_2), down(SDLK_KP_4, SDL_SCANCODE_KP_4),
        down(SDLK_KP_6, SDL_SCANCODE_KP_6)},
       {0x4800, 0x5000, 0x4B00, 0x4D00}},
      {"keypad digits with Num Lock on", {down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), text("8")}, {0x0938}},
      {"keypad 5 with Num Lock off gives nothing", {down(SDLK_KP_5, SDL_SCANCODE_KP_5)}, {}},
      {"function keys",
       {down(SDLK_F1, SDL_SCANCODE_F1), down(SDLK_F5, SDL_SCANCODE_F5), down(SDLK_F10, SDL_SCANCODE_F10)},
       {0x3B00, 0x3F00, 0x4400}},
      {"Shift+F1", {down(SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT)}, {0x5400}},
      {"F11 and F12 give nothing, as the BIOS service",
       {down(SDLK_F11, SDL_SCANCODE_F11), down(SDLK_F12, SDL_SCANCODE_F12)},
       {}},
      {"Ctrl+letter", {down(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL)}, {0x2E03}},
      {"Alt+letter drops the text the system typed with it",
       {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), text("x")},
       {0x2D00}},
      {"Ctrl+digit once although the system typed the digit",
       {down(SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL), text("1")},
       {0x0231}},
      {"a combination without text does not swallow the next key's text",
       {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), down(SDLK_a, SDL_SCANCODE_A), text("a")},
       {0x2D00, 0x1E61}},
      {"Shift alone types nothing", {down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)}, {}},
      {"Alt+Enter is the window's",
       {down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)},
       {},
       {Command::toggle_fullscreen}},
      {"AltGr+Enter too", {down(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT)}, {}, {Command::toggle_fullscreen}},
      {"Ctrl+Alt+S saves, its text dropped",
       {down(SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL | KMOD_LALT), text("s")},
       {},
       {Command::save_picture}},
      {"Ctrl+Alt+Q is the way out", {down(SDLK_q, SDL_SCANCODE_Q, KMOD_RCTRL | KMOD_LALT)}, {}, {Command::leave}},
      {"Ctrl+S alone is the program's", {down(SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL)}, {0x1F13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh translator for each row, because a combination affects the text event after it and
    // that state must not reach the next row.
    KeyTranslator keys;
    std::vector<std::uint16_t> codes;
    std::vector<Command> commands;
    for (const Event& e : c.events) {
      if (e.text) {
        // One text event can give several words or none: "ab" gives two, the euro sign none, and a
        // bad byte before "a" still leaves the word for "a".
        for (const std::uint16_t code : keys.text(e.typed)) codes.push_back(code);
        continue;
      }
      const auto d = keys.key_down(e.sym, e.scancode, e.mod);
      // A press that will be followed by text has no code here; if it had one, a typed "z" would
      // be counted twice.
      if (d.code) codes.push_back(*d.code);
      if (d.command != Command::none) commands.push_back(d.command);
    }
    // Whole lists are compared, so a missing, extra or reordered word fails. The order between
    // words and commands is not checked.
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(commands, c.commands);
  }
}

}  // namespace
