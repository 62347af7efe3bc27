// A headless host for tests of the drawing loop that need more than a script: besides
// script items it can look at the machine while the program waits (a probe) and hand
// over input that a script cannot express, such as a key and a mouse event at once.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "hosts/headless/script.h"
#include "hosts/options.h"
#include "pc/machine.h"
#include "run/run.h"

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
    if (const auto* key = std::get_if<hosts::KeyItem>(&item)) {
      if (key->code) m.key(*key->code);
    } else if (const auto* move = std::get_if<hosts::MoveItem>(&item)) {
      m.mouse_move(move->x, move->y);
    } else if (const auto* button = std::get_if<hosts::ButtonItem>(&item)) {
      if (button->press) m.mouse_button(button->button, true);
      if (button->release) m.mouse_button(button->button, false);
    } else if (const auto* typeahead = std::get_if<hosts::TypeaheadItem>(&item)) {
      for (const std::uint16_t code : typeahead->codes) m.key(code);
    } else {
      ADD_FAILURE() << "screenshots are not supported by StepHost";
    }
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

struct StepRun {
  int status = -1;
  std::string out;
  std::string trace;
  pc::Frame frame;
};

// Runs the whole program on `host` with `args` after the program name.
inline StepRun run_steps(StepHost& host, const pc::Settings& settings = {}, const std::vector<std::string>& args = {}) {
  StepRun r;
  pc::Machine machine(settings, host);
  machine.set_stdout([&r](std::string_view bytes) { r.out.append(bytes); });
  machine.set_trace([&r](std::string_view line) { r.trace.append(line); });
  hosts::ProgramArgs program_args(args);
  r.status = pc::run_program(machine, dos::main, program_args.argc(), program_args.argv());
  r.frame = machine.frame();
  return r;
}

}  // namespace testing_support
