// Keyboard reading: getkey splits a key into an upper-cased character or a scan code;
// clearkey throws away at most 12 waiting keys.
#include "pc/keyboard/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "input/input.h"
#include "pc/keyboard/bios.h"
#include "pc/machine.h"

namespace {

// Types its keys one per wait and counts how often the program waited.
class KeyHost : public pc::Host {
 public:
  std::deque<std::uint16_t> keys;
  int waits = 0;
  void wait(pc::Input& input) override {
    ++waits;
    if (keys.empty()) throw pc::HostStop{pc::status::input_ended, ""};
    input.key(keys.front());
    keys.pop_front();
  }
};

class Keys : public ::testing::Test {
 protected:
  KeyHost host;
  pc::Machine machine{pc::Settings{}, host};

  void type(std::initializer_list<std::uint16_t> codes) {
    for (const std::uint16_t c : codes) ASSERT_TRUE(machine.key(c)) << std::hex << c;
  }
};

struct KeyCase {
  std::uint16_t code;  // BIOS key word: scan code << 8 | character
  unsigned char ch, scan;
};

class GetkeyTable : public Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GetkeyTable, GivesCharacterOrScanCode) {
  const KeyCase& c = GetParam();
  type({c.code});
  unsigned char ch = 0xAA, scan = 0xAA;
  dos::getkey(&ch, &scan, 0);
  EXPECT_EQ(ch, c.ch);
  EXPECT_EQ(scan, c.scan);
  EXPECT_TRUE(machine.keyboard().empty()) << "the key must be taken, scan code and all";
  EXPECT_EQ(host.waits, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, GetkeyTable,
                         ::testing::Values(KeyCase{0x1071, 'Q', 0},    // q
                                           KeyCase{0x1051, 'Q', 0},    // Q
                                           KeyCase{0x1E61, 'A', 0},    // a, first letter changed
                                           KeyCase{0x2C7A, 'Z', 0},    // z, last letter changed
                                           KeyCase{0x2960, '`', 0},    // the character before a
                                           KeyCase{0x1A7B, '{', 0},    // the character after z
                                           KeyCase{0x1C0D, 13, 0},     // Enter
                                           KeyCase{0x0635, '5', 0},    // the digit 5
                                           KeyCase{0x1E01, 1, 0},      // Ctrl+A: a control character is ordinary
                                           KeyCase{0x0085, 0x85, 0},   // upper half, no scan code: unchanged
                                           KeyCase{0x00E1, 0xE1, 0},   // upper half: not upper-cased
                                           KeyCase{0x3B00, 0, 0x3B},   // F1
                                           KeyCase{0x4400, 0, 0x44},   // F10
                                           KeyCase{0x4800, 0, 0x48},   // up
                                           KeyCase{0x4B00, 0, 0x4B},   // left
                                           KeyCase{0x4D00, 0, 0x4D},   // right
                                           KeyCase{0x5000, 0, 0x50},   // down
                                           KeyCase{0x1000, 0, 0x10}),  // Alt+Q: extended, not a Q
                         [](const auto& p) { return "code" + std::to_string(p.param.code); });

TEST_F(Keys, GetkeyTakesOneKeyAndLeavesTheNext) {
  type({0x1E61, 0x3B00, 0x3062});  // a F1 b
  unsigned char ch = 0, scan = 0;
  dos::getkey(&ch, &scan, 0);
  EXPECT_EQ(ch, 'A');
  dos::getkey(&ch, &scan, 0);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0x3B);
  ASSERT_EQ(machine.keyboard().count(), 1);
  EXPECT_EQ(*machine.keyboard().peek(), 0x3062);
}

TEST_F(Keys, GetkeyWithoutWaitReturnsZerosAtOnceWhenNothingWaits) {
  unsigned char ch = 0xAA, scan = 0xAA;
  dos::getkey(&ch, &scan, 0);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(host.waits, 0) << "wait 0 must not wait for a key";
}

TEST_F(Keys, GetkeyWithWaitWaitsForTheNextKey) {
  host.keys = {0x1372};  // r
  unsigned char ch = 0, scan = 0;
  dos::getkey(&ch, &scan, 1);
  EXPECT_EQ(ch, 'R');
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(host.waits, 1);
}

struct ClearCase {
  int waiting, left;
};

class ClearkeyTable : public Keys, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearkeyTable, DiscardsAtMostTwelveOldestFirst) {
  const ClearCase& c = GetParam();
  // Keys 'a', 'b', ... so that the ones left show which were discarded.
  for (int i = 0; i < c.waiting; ++i) type({static_cast<std::uint16_t>(0x1E00 | ('a' + i))});
  EXPECT_EQ(dos::clearkey(), 0);
  ASSERT_EQ(machine.keyboard().count(), c.left);
  for (int i = c.waiting - c.left; i < c.waiting; ++i) EXPECT_EQ(*machine.keyboard().pop() & 0xFF, 'a' + i);
  EXPECT_EQ(host.waits, 0) << "clearkey never waits for keys";
}

INSTANTIATE_TEST_SUITE_P(Counts, ClearkeyTable,
                         ::testing::Values(ClearCase{0, 0}, ClearCase{1, 0}, ClearCase{12, 0}, ClearCase{13, 1},
                                           ClearCase{15, 3}),
                         [](const auto& p) { return std::to_string(p.param.waiting) + "waiting"; });

// No key gives the word 0, but a host may hand it over. The test for a waiting key
// must still report it: answering 0 while the buffer holds a key would leave the
// drawing loop polling for ever without the host being asked for more.
TEST_F(Keys, KeyWordZeroStillCountsAsWaiting) {
  machine.key(0);
  EXPECT_NE(dos::bioskey(1), 0);
  unsigned char ch = 0xAA, scan = 0xAA;
  dos::getkey(&ch, &scan, 0);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_TRUE(machine.keyboard().empty());
  EXPECT_EQ(dos::bioskey(1), 0);
}

}  // namespace
