// A small child at the keyboard: a long run of random keys, type-ahead bursts, mouse
// movements and button clicks on the drawing screen. The program must neither crash
// nor hang nor end before the closing Q U, and its memory must stay flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "hosts/options.h"
#include "pc/keyboard/keymap.h"
#include "pc/machine.h"
#include "run/run.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// The address sanitizer's runtime counts the heap it hands out; GCC ships no header
// for this part of its interface.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes of heap in use now: the allocator's own figure, which neither the address
// sanitizer's quarantine nor freed pages can blur.
std::size_t heap_in_use() {
#ifdef SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Every key word the keyboard can give, split into ordinary keys (a character) and
// extended keys (character 0, a scan code).
struct KeyWords {
  std::vector<std::uint16_t> ordinary, extended;
};

KeyWords all_key_words() {
  std::set<std::uint16_t> words;
  for (int mods = 0; mods < 8; ++mods) {
    const pc::Modifiers m{(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0};
    for (int c = 0; c < 256; ++c)
      if (const auto w = pc::bios_char(static_cast<unsigned char>(c), m)) words.insert(*w);
    for (int k = static_cast<int>(pc::Key::enter); k <= static_cast<int>(pc::Key::f12); ++k)
      if (const auto w = pc::bios_key(static_cast<pc::Key>(k), m)) words.insert(*w);
  }
  KeyWords out;
  for (const std::uint16_t w : words) ((w & 0xFF) != 0 ? out.ordinary : out.extended).push_back(w);
  return out;
}

bool is_char(std::uint16_t word, char upper) {
  const int ch = word & 0xFF;
  return ch == upper || ch == upper - 'A' + 'a';
}

struct Item {
  enum Kind { keys, move, button } kind;
  std::vector<std::uint16_t> codes;  // one key, or a type-ahead burst
  int x = 0, y = 0;                  // move
  pc::MouseButton which = pc::MouseButton::left;
  bool press = false, release = false;
};

// The random input. A Q arms the quit and the next ordinary key that reaches the loop
// decides it; keys inside a burst may be thrown away by a figure before the loop sees
// them, and extended keys and mouse events do not count. So after a Q every U is
// replaced until an ordinary key other than Q has surely reached the loop: one typed
// on its own, or the first of a burst (the loop reads that one before any figure
// can throw keys away).
std::vector<Item> child_input(std::uint32_t seed, int min_keys, int* keys_typed) {
  const KeyWords kw = all_key_words();
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
  const std::uint16_t v_key = *pc::bios_char('V');
  bool armed = false;
  auto next_key = [&](bool surely_read) {
    const auto& from = pick(3) == 0 ? kw.extended : kw.ordinary;
    std::uint16_t w = from[static_cast<std::size_t>(pick(static_cast<int>(from.size())))];
    if ((w & 0xFF) == 0) return w;  // extended: neither arms nor disarms
    if (armed && is_char(w, 'U')) w = v_key;
    if (is_char(w, 'Q'))
      armed = true;
    else if (surely_read)
      armed = false;
    return w;
  };

  std::vector<Item> items;
  int typed = 0;
  while (typed < min_keys) {
    const int roll = pick(100);
    Item it{};
    if (roll < 55) {
      it.kind = Item::keys;
      it.codes.push_back(next_key(true));
    } else if (roll < 65) {
      it.kind = Item::keys;
      const int n = 2 + pick(14);  // up to the buffer's 15
      for (int i = 0; i < n; ++i) it.codes.push_back(next_key(i == 0));
    } else if (roll < 85) {
      it.kind = Item::move;
      it.x = pick(760) - 60;  // past every edge now and then
      it.y = pick(470) - 60;
    } else {
      it.kind = Item::button;
      it.which = static_cast<pc::MouseButton>(pick(3));
      const int how = pick(3);
      it.press = how != 1;
      it.release = how != 0;
    }
    typed += static_cast<int>(it.codes.size());
    items.push_back(std::move(it));
  }
  *keys_typed = typed;
  return items;
}

// Delivers one item per wait and tells a watchdog that the program still waits for
// input now and then.
class ChildHost : public pc::Host {
 public:
  ChildHost(std::vector<Item> items, std::atomic<long>& waits) : items_(std::move(items)), waits_(waits) {}

  void wait(pc::Input& input) override {
    ++waits_;
    if (next_ == items_.size()) throw pc::HostStop{pc::status::input_ended, "soak input ended"};
    if (next_ == probe_at) {
      graphics_at_probe = !input.frame().text;
      heap_at_probe = heap_in_use();
    }
    if (next_ == warm_at) heap_after_warm_up = heap_in_use();
    if (next_ >= 1 && next_ <= probe_at && fault.empty()) check_pen();
    const Item& it = items_[next_++];
    switch (it.kind) {
      case Item::keys:
        for (const std::uint16_t c : it.codes) input.key(c);
        break;
      case Item::move: input.mouse_move(it.x, it.y); break;
      case Item::button:
        if (it.press) input.mouse_button(it.which, true);
        if (it.release) input.mouse_button(it.which, false);
        break;
    }
  }
  [[nodiscard]] bool used_up() const { return next_ == items_.size(); }

  // Between passes of the drawing loop the hand is at the pen, the pen inside its
  // limits, and the colour one that a key or a step can give.
  void check_pen() {
    using namespace dos;
    if (xold != cpx || yold != cpy)
      fault = "hand at (" + std::to_string(xold) + ", " + std::to_string(yold) + "), pen at (" + std::to_string(cpx) +
              ", " + std::to_string(cpy) + ")";
    else if (cpx < xmin || cpx > xmax || cpy < ymin || cpy > ymax)
      fault = "pen outside its limits at (" + std::to_string(cpx) + ", " + std::to_string(cpy) + ")";
    else if (color <= 0 || color == backcolor || color >= maxnumcolors)
      fault = "colour " + std::to_string(color);
    if (!fault.empty()) fault += " before item " + std::to_string(next_);
  }

  std::string fault;
  std::size_t warm_at = 0, probe_at = 0;
  std::size_t heap_after_warm_up = 0, heap_at_probe = 0;
  bool graphics_at_probe = false;

 private:
  std::vector<Item> items_;
  std::size_t next_ = 0;
  std::atomic<long>& waits_;
};

TEST(Soak, RandomKeysAndMouseNeverCrashHangOrEndTheDrawing) {
  int keys_typed = 0;
  std::vector<Item> items = child_input(20240611u, 100000, &keys_typed);
  ASSERT_GE(keys_typed, 100000);
  const std::size_t random_items = items.size();

  // One key for the run-options screen first; at the end Q and U alone, then one key
  // for each page of the closing notice.
  auto single = [](char c) { return Item{Item::keys, {*pc::bios_char(static_cast<unsigned char>(c))}}; };
  items.insert(items.begin(), single('x'));
  items.push_back(single('Q'));
  items.push_back(single('U'));
  for (const char c : std::string("123456")) items.push_back(single(c));

  std::atomic<long> waits{0};
  ChildHost host(items, waits);
  host.warm_at = 1 + random_items / 10;
  host.probe_at = 1 + random_items;  // the wait at which the closing Q is typed

  // A watchdog: a program that polls without ever waiting for input has hung.
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    long seen = -1;
    while (!done_cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
      if (waits == seen) {
        std::fprintf(stderr, "soak: the program has not waited for input for 60 s (hung)\n");
        std::abort();
      }
      seen = waits;
    }
  });

  int status = -1;
  {
    pc::Machine machine(pc::Settings{}, host);
    machine.set_stdout([](std::string_view) {});
    hosts::ProgramArgs args({});
    status = pc::run_program(machine, dos::main, args.argc(), args.argv());
  }
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  done_cv.notify_one();
  watchdog.join();

  EXPECT_EQ(host.fault, "");
  EXPECT_TRUE(host.graphics_at_probe) << "the drawing ended before the closing Q U";
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(host.used_up()) << "the closing notice did not take its six keys";
  // The program takes no memory while it draws; a megabyte leaves room for the
  // allocator's own bookkeeping, not for anything that grows with every key.
  EXPECT_LT(host.heap_at_probe, host.heap_after_warm_up + (1u << 20))
      << "heap grew from " << host.heap_after_warm_up << " to " << host.heap_at_probe << " bytes";
}

}  // namespace
