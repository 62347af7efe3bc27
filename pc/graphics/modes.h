// What the graphics library knows about the hardware: the modes of each driver (size,
// colour count, pixel aspect, how the colour numbers show), which driver and mode
// detection reports for each adapter, and the name and file of each driver.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc::gfx {

// The y part of every pixel aspect ratio; circles get y-radius r * xasp / kYAspect.
inline constexpr int kYAspect = 10000;

struct Mode {
  int width;
  int height;
  int colours;  // 2, 4 or 16: colour numbers are 0 .. colours - 1
  int xasp;     // pixel aspect: pixel width / pixel height * kYAspect
  // For each colour number, the standard colour it shows as; colour 0 shows the
  // background colour instead.
  std::array<std::uint8_t, 16> shows;
};

// The mode `mode` of driver `driver`, or nullptr when the driver has no such mode.
const Mode* find_mode(int driver, int mode);

// True for the driver numbers 1 to 10.
bool known_driver(int driver);

struct Detected {
  int driver;  // a driver number, or grNotDetected
  int mode;    // the driver's highest mode
};
Detected detect(Adapter adapter);

// The driver that serves `driver`: its name as getdrivername gives it and as the
// program's held drivers are called ("CGA", "EGAVGA", "ATT", "IBM8514", "HERC",
// "PC3270"). The driver file is this name with ".BGI".
std::string_view driver_name(int driver);

}  // namespace pc::gfx
