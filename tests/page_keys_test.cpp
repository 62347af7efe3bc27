// The page's keys: every key the page sends (its strip's keys, and the keyboard's
// keys as the browser names them) against the word the PC's keyboard BIOS hands over
// for that key, written out here from the BIOS's own scan codes rather than taken from
// the PC's key table, so that a key mapped to its neighbour is caught.
#include "hosts/web/page_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct PageKeyCase {
  const char* name;
  const char* code;  // KeyboardEvent.code
  const char* key;   // KeyboardEvent.key
  pc::Modifiers mods;
  std::optional<std::uint16_t> bios;  // scan code in the high byte, character in the low
};

void PrintTo(const PageKeyCase& c, std::ostream* os) { *os << c.name << " (" << c.code << ", " << c.key << ")"; }

class PageKeysSent : public ::testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeysSent, GiveTheBiosWordOfTheKey) {
  const PageKeyCase& c = GetParam();
  const std::optional<std::uint16_t> word = hosts::page_key_word({c.code, c.key, c.mods});
  ASSERT_EQ(word.has_value(), c.bios.has_value());
  if (word) {
    EXPECT_EQ(*word, *c.bios) << std::hex << "0x" << *word << ", not 0x" << *c.bios;
  }
}

constexpr pc::Modifiers kNone{};
constexpr pc::Modifiers kShift{true, false, false};
constexpr pc::Modifiers kCtrl{false, true, false};
constexpr pc::Modifiers kAlt{false, false, true};

// The strip's keys, as page.js sends them.
INSTANTIATE_TEST_SUITE_P(
    Strip, PageKeysSent,
    ::testing::Values(
        PageKeyCase{"Yellow", "KeyY", "y", kNone, 0x1579}, PageKeyCase{"Blue", "KeyB", "b", kNone, 0x3062},
        PageKeyCase{"Green", "KeyG", "g", kNone, 0x2267}, PageKeyCase{"Red", "KeyR", "r", kNone, 0x1372},
        PageKeyCase{"White", "KeyW", "w", kNone, 0x1177}, PageKeyCase{"Pen", "KeyZ", "z", kNone, 0x2C7A},
        PageKeyCase{"F1", "F1", "F1", kNone, 0x3B00}, PageKeyCase{"F2", "F2", "F2", kNone, 0x3C00},
        PageKeyCase{"F3", "F3", "F3", kNone, 0x3D00}, PageKeyCase{"F4", "F4", "F4", kNone, 0x3E00},
        PageKeyCase{"F5", "F5", "F5", kNone, 0x3F00}, PageKeyCase{"F6", "F6", "F6", kNone, 0x4000},
        PageKeyCase{"F7", "F7", "F7", kNone, 0x4100}, PageKeyCase{"F8", "F8", "F8", kNone, 0x4200},
        PageKeyCase{"F9", "F9", "F9", kNone, 0x4300}, PageKeyCase{"F10", "F10", "F10", kNone, 0x4400},
        PageKeyCase{"Digit1", "Digit1", "1", kNone, 0x0231}, PageKeyCase{"Digit2", "Digit2", "2", kNone, 0x0332},
        PageKeyCase{"Digit3", "Digit3", "3", kNone, 0x0433}, PageKeyCase{"Digit4", "Digit4", "4", kNone, 0x0534},
        PageKeyCase{"Digit5", "Digit5", "5", kNone, 0x0635}, PageKeyCase{"Digit6", "Digit6", "6", kNone, 0x0736},
        PageKeyCase{"Digit7", "Digit7", "7", kNone, 0x0837}, PageKeyCase{"Digit8", "Digit8", "8", kNone, 0x0938},
        PageKeyCase{"Digit9", "Digit9", "9", kNone, 0x0A39}, PageKeyCase{"Enter", "Enter", "Enter", kNone, 0x1C0D},
        PageKeyCase{"EndQ", "KeyQ", "q", kNone, 0x1071}, PageKeyCase{"EndU", "KeyU", "u", kNone, 0x1675},
        PageKeyCase{"PutThePenDown", "Escape", "Escape", kNone, 0x011B}),
    [](const auto& p) { return std::string(p.param.name); });

// The keyboard's keys, forwarded as the browser reports them.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, PageKeysSent,
    ::testing::Values(
        PageKeyCase{"ArrowUp", "ArrowUp", "ArrowUp", kNone, 0x4800},
        PageKeyCase{"ArrowDown", "ArrowDown", "ArrowDown", kNone, 0x5000},
        PageKeyCase{"ArrowLeft", "ArrowLeft", "ArrowLeft", kNone, 0x4B00},
        PageKeyCase{"ArrowRight", "ArrowRight", "ArrowRight", kNone, 0x4D00},
        PageKeyCase{"Home", "Home", "Home", kNone, 0x4700}, PageKeyCase{"End", "End", "End", kNone, 0x4F00},
        PageKeyCase{"PageUp", "PageUp", "PageUp", kNone, 0x4900},
        PageKeyCase{"PageDown", "PageDown", "PageDown", kNone, 0x5100},
        PageKeyCase{"Insert", "Insert", "Insert", kNone, 0x5200},
        PageKeyCase{"Delete", "Delete", "Delete", kNone, 0x5300}, PageKeyCase{"Tab", "Tab", "Tab", kNone, 0x0F09},
        PageKeyCase{"Backspace", "Backspace", "Backspace", kNone, 0x0E08},
        PageKeyCase{"Space", "Space", " ", kNone, 0x3920},
        PageKeyCase{"NumpadEnter", "NumpadEnter", "Enter", kNone, 0x1C0D},
        // The numeric pad without Num Lock gives arrows; with it, digits.
        PageKeyCase{"Numpad8AsArrow", "Numpad8", "ArrowUp", kNone, 0x4800},
        PageKeyCase{"Numpad2AsArrow", "Numpad2", "ArrowDown", kNone, 0x5000},
        PageKeyCase{"Numpad5AsDigit", "Numpad5", "5", kNone, 0x0635},
        PageKeyCase{"LetterA", "KeyA", "a", kNone, 0x1E61}, PageKeyCase{"ShiftA", "KeyA", "A", kShift, 0x1E41},
        PageKeyCase{"CtrlC", "KeyC", "c", kCtrl, 0x2E03}, PageKeyCase{"AltX", "KeyX", "x", kAlt, 0x2D00},
        PageKeyCase{"ShiftF1", "F1", "F1", kShift, 0x5400}, PageKeyCase{"CtrlF1", "F1", "F1", kCtrl, 0x5E00},
        PageKeyCase{"AltF1", "F1", "F1", kAlt, 0x6800},
        PageKeyCase{"CtrlLeft", "ArrowLeft", "ArrowLeft", kCtrl, 0x7300},
        PageKeyCase{"Digit0", "Digit0", "0", kNone, 0x0B30},
        // A layout's own letter goes by what it types: Z of a German keyboard sits
        // where Y is on an English one.
        PageKeyCase{"GermanZ", "KeyY", "z", kNone, 0x2C7A},
        // Keys the BIOS never hands over.
        PageKeyCase{"F11", "F11", "F11", kNone, std::nullopt}, PageKeyCase{"F12", "F12", "F12", kNone, std::nullopt},
        PageKeyCase{"DeadKey", "BracketLeft", "Dead", kNone, std::nullopt},
        PageKeyCase{"ShiftAlone", "ShiftLeft", "Shift", kShift, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
