// Recordings: the script items they add (<wait>, <together>), keys written back as
// script text, the recording kept at the seam, and a recorded drawing replayed
// headless into the same picture.
#include "hosts/headless/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "pc/keyboard/keymap.h"
#include "tests/support.h"

namespace {

using hosts::ScriptItem;

std::vector<ScriptItem> parse_ok(const std::string& text) {
  auto parsed = hosts::parse_script(text);
  if (auto* e = std::get_if<hosts::ScriptError>(&parsed)) ADD_FAILURE() << text << ": " << e->message;
  auto* items = std::get_if<std::vector<ScriptItem>>(&parsed);
  return items != nullptr ? *items : std::vector<ScriptItem>{};
}

TEST(RecordingScript, WaitAndTogetherItems) {
  const auto items = parse_ok("<wait 250><together><move 3 4>a<release right><F1></together><wait 0>");
  ASSERT_EQ(items.size(), 3U);
  EXPECT_EQ(std::get<hosts::WaitItem>(items[0]).ms, 250U);
  const auto& steps = std::get<hosts::TogetherItem>(items[1]).steps;
  ASSERT_EQ(steps.size(), 4U);
  EXPECT_EQ(std::get<hosts::MoveItem>(steps[0]).x, 3);
  EXPECT_EQ(std::get<hosts::KeyItem>(steps[1]).code, 0x1E61);
  EXPECT_FALSE(std::get<hosts::ButtonItem>(steps[2]).press);
  EXPECT_EQ(std::get<hosts::KeyItem>(steps[3]).code, 0x3B00);
  EXPECT_EQ(std::get<hosts::WaitItem>(items[2]).ms, 0U);
}

TEST(RecordingScript, FaultsAreOneLineWithTheirPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {"<wait>", "line 1, column 1: <wait MS> needs a whole number of milliseconds"},
      {"x\n<wait -5>", "line 2, column 1: <wait MS> needs a whole number"},
      {"<wait 1.5>", "needs a whole number"},
      {"<wait 99999999999>", "<wait MS>: 99999999999 is too large"},
      {"<typeahead><wait 5></typeahead>", "<wait> inside <typeahead>"},
      {"<together><wait 5></together>", "<wait> inside <together>"},
      {"<together><shot a.png></together>", "<shot> inside <together>"},
      {"ab<together>cd", "line 1, column 3: <together> without </together>"},
      {"</together>", "</together> without <together>"},
      {"<typeahead>a</together>", "</together> without <together>"},
      {"<together><typeahead>", "<typeahead> inside <together>"},
      {"<typeahead><together>", "<together> inside <typeahead>"},
      {"<together><move 1></together>", "needs two whole numbers"},
  };
  for (const auto& [text, fault] : cases) {
    auto parsed = hosts::parse_script(text);
    const auto* e = std::get_if<hosts::ScriptError>(&parsed);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_NE(e->message.find(fault), std::string::npos) << text << " -> " << e->message;
    EXPECT_EQ(e->message.find('\n'), std::string::npos) << text;
  }
}

// Every key word a host can hand over is written so that a script types that word.
TEST(RecordingScript, EveryKeyWordIsWrittenAsAScriptTypesIt) {
  std::vector<std::uint16_t> words;
  for (int m = 0; m < 8; ++m) {
    const pc::Modifiers mods{(m & 1) != 0, (m & 2) != 0, (m & 4) != 0};
    for (int ch = 0; ch < 256; ++ch)
      if (auto w = pc::bios_char(static_cast<unsigned char>(ch), mods)) words.push_back(*w);
    for (int k = 0; k <= static_cast<int>(pc::Key::f12); ++k)
      if (auto w = pc::bios_key(static_cast<pc::Key>(k), mods)) words.push_back(*w);
  }
  ASSERT_GT(words.size(), 300U);
  for (const std::uint16_t w : words) {
    const auto text = hosts::key_in_script(w);
    ASSERT_TRUE(text.has_value()) << std::hex << w;
    const auto items = parse_ok(*text);
    ASSERT_EQ(items.size(), 1U) << *text;
    EXPECT_EQ(std::get<hosts::KeyItem>(items[0]).code, w) << *text;
  }
  EXPECT_EQ(hosts::key_in_script(0x1C0D), "<Enter>");
  EXPECT_EQ(hosts::key_in_script(0x333C), "<<");
  EXPECT_FALSE(hosts::key_in_script(0xFFFF).has_value());
}

std::uint64_t fake_now = 0;
std::uint64_t fake_clock() { return fake_now; }

TEST(Recording, WaitsBecomeItemsWithThePausesBetweenThem) {
  fake_now = 5000;
  hosts::Recording r(fake_clock);
  r.start();
  r.wait_begins();
  fake_now = 5400;
  r.key(0x1E61);  // a
  r.wait_begins();
  fake_now = 5450;
  r.move(-3, 40000);  // kept to 16 bits, as the driver keeps it to the mode
  r.key(0x1C0D);
  r.key(0x333C);
  r.wait_begins();
  fake_now = 7000;
  r.button(pc::MouseButton::right, true);
  // The last wait is still open: the program has not acted on its input yet.
  EXPECT_EQ(r.script(), "<wait 400>a\n<wait 50><together><move -3 32767><Enter><<</together>\n");
  r.finish();
  EXPECT_EQ(r.script(),
            "<wait 400>a\n<wait 50><together><move -3 32767><Enter><<</together>\n<wait 1550><press right>\n");
  // A new drawing starts a new recording.
  r.start();
  EXPECT_EQ(r.script(), "");
  EXPECT_EQ(r.size(), 0U);
}

TEST(Recording, StopsAtItsLimitAndSaysSo) {
  hosts::Recording r(fake_clock);
  r.start();
  for (std::size_t i = 0; i < hosts::Recording::kMostEntries; ++i) {
    r.wait_begins();
    r.move(1, 2);
  }
  EXPECT_FALSE(r.too_long());
  r.wait_begins();
  r.key(0x1E61);
  EXPECT_TRUE(r.too_long());
  EXPECT_EQ(r.size(), hosts::Recording::kMostEntries);
  r.start();
  EXPECT_FALSE(r.too_long()) << "the next drawing is recorded again";
}

// A host that hands over a few items in one wait, as the window does with events that
// came at once, and records what it hands over.
class RecordedHost final : public pc::Host {
 public:
  explicit RecordedHost(std::vector<std::vector<ScriptItem>> waits) : waits_(std::move(waits)) { recording.start(); }
  void wait(pc::Input& machine) override {
    recording.wait_begins();
    if (next_ == waits_.size()) {
      recording.finish();
      throw pc::HostStop{pc::status::input_ended, ""};
    }
    hosts::RecordingInput input(machine, recording);
    ++fake_now;
    for (const ScriptItem& item : waits_[next_++]) hosts::deliver(item, input);
  }
  hosts::Recording recording{fake_clock};

 private:
  std::vector<std::vector<ScriptItem>> waits_;
  std::size_t next_ = 0;
};

// A key and a move handed over in one wait: the key wins and the move is dropped, so
// replaying them one wait each would draw another picture. The recording keeps them
// together and replays into the same picture.
TEST(Recording, ReplaysIntoTheSamePicture) {
  const auto key = [](const char* text) { return parse_ok(text).front(); };
  std::vector<std::vector<ScriptItem>> waits = {
      {key("x")},
      {key("<move 100 100>")},
      {key("<move 300 200>"), key("R")},
      {key("<move 200 50>")},
      {key("<press left>")},
      {key("<release left>")},
      {key("<move 500 300>"), key("<F2>"), key("<Right>"), key("<move 20 20>")},
      {key("5"), key("G"), key("<Down>")},
  };
  RecordedHost recorded(waits);
  const auto drawn = testing_support::run_on(recorded);
  ASSERT_EQ(drawn.status, pc::status::input_ended);
  const std::string script = recorded.recording.script();
  EXPECT_NE(script.find("<together><move 300 200>R</together>"), std::string::npos) << script;

  const auto replayed = testing_support::run(script);
  EXPECT_EQ(replayed.status, pc::status::input_ended);
  EXPECT_EQ(testing_support::compare_frames(replayed.frame, drawn.frame, "recording-replay"), "");

  // One item a wait draws another picture: the test would catch a lost grouping.
  std::string separate = script;
  for (const char* tag : {"<together>", "</together>"})
    for (std::size_t at; (at = separate.find(tag)) != std::string::npos;) separate.erase(at, std::string(tag).size());
  const auto one_by_one = testing_support::run(separate);
  EXPECT_NE(one_by_one.frame.pixels, drawn.frame.pixels);
}

}  // namespace
