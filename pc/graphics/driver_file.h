// Driver files: a driver that is not held in the program is loaded from its file.
#pragma once

#include <string_view>

namespace pc::gfx {

// Looks in `directory` (empty: the current directory) for the file `name`.BGI,
// matching the name in any letter case, and loads it. Returns grOk, or the failure
// code: grFileNotFound when there is no such file, grIOerror when it cannot be read
// (a directory of that name, for instance), grInvalidDriver when it is not a driver
// (a driver file begins with the bytes "pk"), grNoLoadMem when it is larger than the
// 64 KiB a driver may take. The directory is only searched, never written to.
int load_driver_file(std::string_view directory, std::string_view name);

}  // namespace pc::gfx
