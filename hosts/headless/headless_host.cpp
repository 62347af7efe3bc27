/*
 * Feeds a machine from script items, taken either from a reader or from a prepared list. Each wait
 * calls the watcher, then takes items until one is handed to the input: screenshots and pauses are
 * dealt with on the way and the loop goes on. The end of the script, a script fault or a failed
 * screenshot leaves the wait by throwing HostStop.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "pc/machine.h"

namespace hosts {

namespace {

// A template because it serves both whole script items and the steps inside a together block.
// False means the item is of another kind, left to the caller.
template <typename Item>
bool deliver_step(const Item& item, pc::Input& input) {
  if (const auto* key = std::get_if<KeyItem>(&item)) {
    // A key item without a code hands over nothing, yet counts as handled and so uses up a wait.
    if (key->code) input.key(*key->code);
  } else if (const auto* move = std::get_if<MoveItem>(&item)) {
    input.mouse_move(move->x, move->y);
  } else if (const auto* button = std::get_if<ButtonItem>(&item)) {
    // With both flags set, the press goes first, which makes a click.
    if (button->press) input.mouse_button(button->button, true);
    if (button->release) input.mouse_button(button->button, false);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void deliver(const ScriptItem& item, pc::Input& input) {
  if (deliver_step(item, input)) return;
  if (const auto* together = std::get_if<TogetherItem>(&item)) {
    for (const Step& step : together->steps) deliver_step(step, input);
  } else if (const auto* typeahead = std::get_if<TypeaheadItem>(&item)) {
    for (const std::uint16_t code : typeahead->codes) input.key(code);
  }
}

HeadlessHost::HeadlessHost(ScriptReader& script, ShotWriter write_shot, ShotCheck check_shot)
    : script_(&script), write_shot_(write_shot), check_shot_(std::move(check_shot)) {}

HeadlessHost::HeadlessHost(std::vector<ScriptItem> items, ShotWriter write_shot)
    : items_(std::move(items)), write_shot_(write_shot) {}

std::variant<std::monostate, ScriptItem, ScriptError> HeadlessHost::next() {
  if (script_ != nullptr) return script_->next();
  if (next_ == items_.size()) return std::monostate{};
  return items_[next_++];
}

void HeadlessHost::wait(pc::Input& input) {
  // Runs before any item is taken, so it sees the pauses of earlier waits but not those about to
  // be read.
  if (watcher_) watcher_(input, paced_ms_);
  for (;;) {
    auto next_item = next();
    if (const auto* fault = std::get_if<ScriptError>(&next_item))
      throw pc::HostStop{pc::status::bad_usage, fault->message};
    if (std::holds_alternative<std::monostate>(next_item))
      throw pc::HostStop{pc::status::input_ended, "the input script ended while the program waited for input"};
    const ScriptItem& item = std::get<ScriptItem>(next_item);
    if (const auto* shot = std::get_if<ShotItem>(&item)) {
      // The check comes before the write, so a refused path is not touched.
      if (check_shot_)
        if (const std::string fault = check_shot_(shot->path); !fault.empty())
          throw pc::HostStop{pc::status::bad_usage, fault};
      const std::string reason = write_shot_ != nullptr ? write_shot_(input.frame(), shot->path)
                                                        : shot->path + ": this build writes no PNG files";
      if (!reason.empty()) throw pc::HostStop{pc::status::host_failure, "cannot write screenshot " + reason};
      continue;
    }
    if (const auto* pause = std::get_if<WaitItem>(&item)) {
      // Only the pace is shortened: a pause of 5000 ms adds 1000 here, but the sleep below lasts
      // the full 5000.
      paced_ms_ += std::min(pause->ms, kLongestPauseMs);
      if (keep_time_) std::this_thread::sleep_for(std::chrono::milliseconds(pause->ms));
      continue;
    }
    deliver(item, input);
    return;
  }
}

}  // namespace hosts
