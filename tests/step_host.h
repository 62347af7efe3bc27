// A headless host for tests of the drawing loop that need more than a script: besides
// script items it can look at the machine while the program waits (a probe) and hand
// over input that a script cannot express, such as a key and a mouse event at once.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "hosts/options.h"
#include "pc/machine.h"
#include "run/run.h"
#include "tests/support.h"

namespace testing_support {

class StepHost : public pc::Host {
 public:
  using Fn = std::function<void(pc::Machine&)>;

  // Each item of the script is delivered at a wait of its own (screenshots are not
  // supported here).
  StepHost& script(const std::string& text) {
    auto parsed = hosts::parse_script(text);
    if (const auto* fault = std::get_if<hosts::ScriptError>(&parsed)) {
      ADD_FAILURE() << fault->message;
      return *this;
    }
    for (const auto& item : std::get<std::vector<hosts::ScriptItem>>(parsed))
      steps_.push_back({true, [item](pc::Machine& m) { deliver(item, m); }});
    return *this;
  }
  // Runs at the next wait without delivering anything; the next step follows at once.
  StepHost& probe(Fn fn) {
    steps_.push_back({false, std::move(fn)});
    return *this;
  }
  // Delivers whatever `fn` does, as one item.
  StepHost& act(Fn fn) {
    steps_.push_back({true, std::move(fn)});
    return *this;
  }

  void wait(pc::Input&) override {
    pc::Machine& m = pc::machine();
    while (next_ < steps_.size()) {
      const Step& s = steps_[next_++];
      s.fn(m);
      if (s.delivers) return;
    }
    throw pc::HostStop{pc::status::input_ended, ""};
  }
  [[nodiscard]] bool used_up() const { return next_ == steps_.size(); }

 private:
  struct Step {
    bool delivers;
    Fn fn;
  };
  static void deliver(const hosts::ScriptItem& item, pc::Machine& m) {
    if (std::holds_alternative<hosts::ShotItem>(item)) ADD_FAILURE() << "screenshots are not supported by StepHost";
    hosts::deliver(item, m);
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

// Runs the whole program on `host` with `args` after the program name.
inline Run run_steps(StepHost& host, const pc::Settings& settings = {}, const std::vector<std::string>& args = {}) {
  return run_on(host, args, settings);
}

}  // namespace testing_support
