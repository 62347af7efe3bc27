#include "hosts/headless/headless_host.h"

#include "pc/machine.h"

namespace hosts {

void deliver(const ScriptItem& item, pc::Input& input) {
  if (const auto* key = std::get_if<KeyItem>(&item)) {
    if (key->code) input.key(*key->code);
  } else if (const auto* move = std::get_if<MoveItem>(&item)) {
    input.mouse_move(move->x, move->y);
  } else if (const auto* button = std::get_if<ButtonItem>(&item)) {
    if (button->press) input.mouse_button(button->button, true);
    if (button->release) input.mouse_button(button->button, false);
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
  for (;;) {
    auto next_item = next();
    if (const auto* fault = std::get_if<ScriptError>(&next_item))
      throw pc::HostStop{pc::status::bad_usage, fault->message};
    if (std::holds_alternative<std::monostate>(next_item))
      throw pc::HostStop{pc::status::input_ended, "the input script ended while the program waited for input"};
    const ScriptItem& item = std::get<ScriptItem>(next_item);
    if (const auto* shot = std::get_if<ShotItem>(&item)) {
      if (check_shot_)
        if (const std::string fault = check_shot_(shot->path); !fault.empty())
          throw pc::HostStop{pc::status::bad_usage, fault};
      const std::string reason = write_shot_ != nullptr ? write_shot_(input.frame(), shot->path)
                                                        : shot->path + ": this build writes no PNG files";
      if (!reason.empty()) throw pc::HostStop{pc::status::host_failure, "cannot write screenshot " + reason};
      continue;
    }
    deliver(item, input);
    return;
  }
}

}  // namespace hosts
