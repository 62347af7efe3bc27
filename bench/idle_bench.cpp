// The idle drawing screen: the hand waits and nobody touches anything. The loop polls
// the keyboard without pause, as it did on the real machine; on ours the key test
// hands the wait to the host, which sleeps. Reported: the CPU time the whole process
// used while idle, as a share of the wall time (counter cpu_share_pct).
//
//   ticking:0   a host that sleeps until it has input, waking every 10 ms to present
//               the screen if it changed (what a window host does)
//   ticking:1   a host that returns to the program at every 10 ms tick with nothing
//               delivered, so the program polls 100 times a second: an upper bound
// BM_HostTicksAlone sleeps the same way without any program, as the baseline.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "hosts/options.h"
#include "pc/keyboard/keymap.h"
#include "pc/machine.h"
#include "run/run.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class IdleHost : public pc::Host {
 public:
  IdleHost(Clock::duration idle, bool ticking) : idle_(idle), ticking_(ticking) {}

  void wait(pc::Input& input) override {
    if (phase_ == 0) {  // the run-options screen
      input.key(*pc::bios_char('x'));
      phase_ = 1;
      return;
    }
    if (phase_ == 1) {  // the first wait of the drawing loop: idle from here
      idle_start_ = Clock::now();
      cpu_start_ = cpu_seconds();
      phase_ = 2;
    }
    if (phase_ == 2) {
      const Clock::time_point end = idle_start_ + idle_;
      for (;;) {
        present(input);
        const Clock::time_point now = Clock::now();
        if (now >= end) break;
        std::unique_lock lock(mutex_);
        wake_.wait_until(lock, std::min(end, now + std::chrono::milliseconds(10)));
        if (ticking_ && Clock::now() < end) return;  // back to the program, nothing delivered
      }
      cpu_used = cpu_seconds() - cpu_start_;
      wall_used = std::chrono::duration<double>(Clock::now() - idle_start_).count();
      phase_ = 3;
    }
    // Q U ends the drawing, then one key per page of the closing notice.
    static const std::string rest = "QU123456";
    if (rest_ < rest.size()) input.key(*pc::bios_char(static_cast<unsigned char>(rest[rest_++])));
  }

  double cpu_used = 0, wall_used = 0;

 private:
  // A host shows the screen when it changed since it last looked.
  void present(pc::Input& input) {
    if (input.screen_version() == shown_) return;
    shown_ = input.screen_version();
    const pc::Frame frame = input.frame();
    benchmark::DoNotOptimize(frame.pixels.data());
  }

  Clock::duration idle_;
  bool ticking_;
  int phase_ = 0;
  std::size_t rest_ = 0;
  std::uint64_t shown_ = 0;
  Clock::time_point idle_start_;
  double cpu_start_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;  // nothing notifies it: only the timeout wakes the host
};

void BM_IdleDrawingScreen(benchmark::State& state) {
  const bool ticking = state.range(0) != 0;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    IdleHost host(std::chrono::seconds(1), ticking);
    pc::Machine machine(pc::Settings{}, host);
    machine.set_stdout([](std::string_view) {});
    hosts::ProgramArgs args({});
    const int status = pc::run_program(machine, dos::main, args.argc(), args.argv());
    if (status != 0) state.SkipWithError("the run did not end with status 0");
    state.SetIterationTime(host.wall_used);
    cpu += host.cpu_used;
    wall += host.wall_used;
  }
  state.counters["cpu_share_pct"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
  state.SetLabel(ticking ? "ticking" : "blocking");
}

// The same 10 ms ticks with no program at all: what the sleeping itself costs here.
void BM_HostTicksAlone(benchmark::State& state) {
  double cpu = 0, wall = 0;
  std::mutex mutex;
  std::condition_variable wake;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now(), end = start + std::chrono::seconds(1);
    const double cpu_start = cpu_seconds();
    for (Clock::time_point now = start; now < end; now = Clock::now()) {
      std::unique_lock lock(mutex);
      wake.wait_until(lock, std::min(end, now + std::chrono::milliseconds(10)));
    }
    const double w = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(w);
    cpu += cpu_seconds() - cpu_start;
    wall += w;
  }
  state.counters["cpu_share_pct"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}

BENCHMARK(BM_HostTicksAlone)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_IdleDrawingScreen)
    ->ArgName("ticking")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
