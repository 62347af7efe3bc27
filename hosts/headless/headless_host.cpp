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

void HeadlessHost::wait(pc::Input& input) {
  for (;;) {
    if (next_ == items_.size())
      throw pc::HostStop{pc::status::input_ended, "the input script ended while the program waited for input"};
    const ScriptItem& item = items_[next_++];
    if (const auto* shot = std::get_if<ShotItem>(&item)) {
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
