// A machine for graphics-library tests: a host that ends the run if anything waits for
// input, the program's four drivers registered, and helpers to read the picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "pc/graphics/graphics.h"
#include "pc/graphics/library.h"
#include "pc/machine.h"
#include "pc/null_host.h"

namespace graphics_test {

// The colour number at (x, y) of a frame.
inline std::uint8_t at(const pc::Frame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)];
}

class GraphicsTest : public ::testing::Test {
 protected:
  // A fresh machine; the trace is collected in `trace`.
  void start(const pc::Settings& settings = {}) {
    machine_.reset();
    machine_ = std::make_unique<pc::Machine>(settings, host_);
    trace.clear();
    machine_->set_trace([this](std::string_view line) { trace.append(line); });
  }

  // Registers the drivers held in the program, as the program does first thing.
  static void register_held_drivers() {
    dos::registerbgidriver(dos::CGA_driver);
    dos::registerbgidriver(dos::EGAVGA_driver);
    dos::registerbgidriver(dos::ATT_driver);
    dos::registerbgidriver(dos::IBM8514_driver);
  }

  // A machine in the given mode, ready to draw.
  void start_in(int driver, int mode, const pc::Settings& settings = {}) {
    start(settings);
    register_held_drivers();
    int d = driver, m = mode;
    dos::initgraph(&d, &m, "");
    ASSERT_EQ(d, driver) << "initgraph failed";
    trace.clear();
  }

  pc::Machine& machine() { return *machine_; }
  pc::Frame frame() { return machine_->graphics().frame(); }
  static int width() { return dos::getmaxx() + 1; }
  static int height() { return dos::getmaxy() + 1; }

  std::string trace;

 private:
  pc::NullHost host_{"a graphics test waited for input"};
  std::unique_ptr<pc::Machine> machine_;
};

}  // namespace graphics_test
