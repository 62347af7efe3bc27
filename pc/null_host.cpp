/*
 * Throws HostStop from wait, so no call to it returns.
 */
#include "pc/null_host.h"

#include "pc/machine.h"

namespace pc {

void NullHost::wait(Input&) { throw HostStop{status::input_ended, message_}; }

}  // namespace pc
