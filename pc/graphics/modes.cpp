/*
 * Keeps the modes in one constant table, keyed by driver and mode number, with small lookups
 * around it. Starting graphics uses them in turn: detect picks a driver and mode for an adapter,
 * known_driver checks the number, driver_name tells which driver has to be available, and
 * find_mode yields the mode's shape. Nothing here changes at run time, so the lookups may be
 * called in any order.
 */
#include "pc/graphics/modes.h"

#include "pc/graphics/graphics.h"

namespace pc::gfx {

namespace {

// Colour numbers 1 to 3 of the four 4-colour palettes; the remaining entries are
// never drawn in those modes and show as the standard colours.
constexpr std::array<std::uint8_t, 16> four(std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
  // Entry 0 is never shown as such, because Graphics::palette puts the background colour there.
  return {0, c1, c2, c3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}
constexpr std::array<std::uint8_t, 16> kPalette0 = four(10, 12, 14);  // light green, light red, yellow
constexpr std::array<std::uint8_t, 16> kPalette1 = four(11, 13, 15);  // light cyan, light magenta, white
constexpr std::array<std::uint8_t, 16> kPalette2 = four(2, 4, 6);     // green, red, brown
constexpr std::array<std::uint8_t, 16> kPalette3 = four(3, 5, 7);     // cyan, magenta, light grey
constexpr std::array<std::uint8_t, 16> kStandard = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Two-colour modes draw only numbers 0 and 1, so just the first 15 matters; the other two fill the
// parameters of four.
constexpr std::array<std::uint8_t, 16> kWhiteOnBackground = four(15, 15, 15);

// Pixel aspects: documented values for the 640 by 350, 320 by 200 and 640 by 200
// screens; for the others, the shape of a pixel on a 4:3 monitor.
constexpr int k640x350 = 7750, k320x200 = 8333, k640x200 = 4500, kSquare = 10000;
// A pixel's width over its height on a 4:3 screen is 4 * rows / (3 * columns). For 720 by 348 that
// is 1392 / 2160 = 0.6444, stored as 6444.
constexpr int k640x400 = 8333, k720x348 = 6444, k720x350 = 6481;

// Driver and mode together form the key and must be unique, since find_mode stops at the first
// match. The same size can differ between drivers: 640 by 350 has 16 colours for EGA but 4 for
// EGA64.
struct Entry {
  int driver;
  int mode;
  Mode shape;
};

// The IBM 8514 modes offer 16 colours here: the monitor's palette has 16 entries.
constexpr Entry kModes[] = {
    {dos::CGA, dos::CGAC0, {320, 200, 4, k320x200, kPalette0}},
    {dos::CGA, dos::CGAC1, {320, 200, 4, k320x200, kPalette1}},
    {dos::CGA, dos::CGAC2, {320, 200, 4, k320x200, kPalette2}},
    {dos::CGA, dos::CGAC3, {320, 200, 4, k320x200, kPalette3}},
    {dos::CGA, dos::CGAHI, {640, 200, 2, k640x200, kWhiteOnBackground}},
    {dos::MCGA, dos::MCGAC0, {320, 200, 4, k320x200, kPalette0}},
    {dos::MCGA, dos::MCGAC1, {320, 200, 4, k320x200, kPalette1}},
    {dos::MCGA, dos::MCGAC2, {320, 200, 4, k320x200, kPalette2}},
    {dos::MCGA, dos::MCGAC3, {320, 200, 4, k320x200, kPalette3}},
    {dos::MCGA, dos::MCGAMED, {640, 200, 2, k640x200, kWhiteOnBackground}},
    {dos::MCGA, dos::MCGAHI, {640, 480, 2, kSquare, kWhiteOnBackground}},
    {dos::EGA, dos::EGALO, {640, 200, 16, k640x200, kStandard}},
    {dos::EGA, dos::EGAHI, {640, 350, 16, k640x350, kStandard}},
    {dos::EGA64, dos::EGA64LO, {640, 200, 16, k640x200, kStandard}},
    {dos::EGA64, dos::EGA64HI, {640, 350, 4, k640x350, kStandard}},
    {dos::EGAMONO, dos::EGAMONOHI, {640, 350, 2, k640x350, kWhiteOnBackground}},
    {dos::IBM8514, dos::IBM8514LO, {640, 480, 16, kSquare, kStandard}},
    {dos::IBM8514, dos::IBM8514HI, {1024, 768, 16, kSquare, kStandard}},
    {dos::HERCMONO, dos::HERCMONOHI, {720, 348, 2, k720x348, kWhiteOnBackground}},
    {dos::ATT400, dos::ATT400C0, {320, 200, 4, k320x200, kPalette0}},
    {dos::ATT400, dos::ATT400C1, {320, 200, 4, k320x200, kPalette1}},
    {dos::ATT400, dos::ATT400C2, {320, 200, 4, k320x200, kPalette2}},
    {dos::ATT400, dos::ATT400C3, {320, 200, 4, k320x200, kPalette3}},
    {dos::ATT400, dos::ATT400MED, {640, 200, 2, k640x200, kWhiteOnBackground}},
    {dos::ATT400, dos::ATT400HI, {640, 400, 2, k640x400, kWhiteOnBackground}},
    {dos::VGA, dos::VGALO, {640, 200, 16, k640x200, kStandard}},
    {dos::VGA, dos::VGAMED, {640, 350, 16, k640x350, kStandard}},
    {dos::VGA, dos::VGAHI, {640, 480, 16, kSquare, kStandard}},
    {dos::PC3270, dos::PC3270HI, {720, 350, 2, k720x350, kWhiteOnBackground}},
};

}  // namespace

// The pointer leads into the static table, so it stays valid and Graphics can hold on to it. An
// unknown driver gives nullptr just as an unknown mode does.
const Mode* find_mode(int driver, int mode) {
  for (const Entry& e : kModes)
    if (e.driver == driver && e.mode == mode) return &e.shape;
  return nullptr;
}

// Relies on the driver numbers being consecutive. DETECT and the negative failure codes fall
// outside, so init has to resolve DETECT before asking.
bool known_driver(int driver) { return driver >= dos::CGA && driver <= dos::PC3270; }

// Highest means resolution, not colours: MCGA reports its 640 by 480 mode with 2 colours, not a
// 320 by 200 one with 4.
Detected detect(Adapter adapter) {
  switch (adapter) {
    case Adapter::vga: return {dos::VGA, dos::VGAHI};
    case Adapter::ega: return {dos::EGA, dos::EGAHI};
    case Adapter::ega64: return {dos::EGA64, dos::EGA64HI};
    case Adapter::cga: return {dos::CGA, dos::CGAHI};
    case Adapter::mcga: return {dos::MCGA, dos::MCGAHI};
    case Adapter::att400: return {dos::ATT400, dos::ATT400HI};
    case Adapter::ibm8514: return {dos::IBM8514, dos::IBM8514HI};
    case Adapter::egamono: return {dos::EGAMONO, dos::EGAMONOHI};
    case Adapter::herc: return {dos::HERCMONO, dos::HERCMONOHI};
    case Adapter::pc3270: return {dos::PC3270, dos::PC3270HI};
    case Adapter::none: break;
  }
  // Reached for Adapter::none. Graphics::detect recognises it by the negative driver and does not
  // pass the mode on.
  return {dos::grNotDetected, 0};
}

// Several drivers share a name, so registering or loading one serves them all. Names must stay
// under 16 characters, as Graphics::enter copies them into a 16-byte array that needs a
// terminating zero.
std::string_view driver_name(int driver) {
  switch (driver) {
    case dos::CGA:
    case dos::MCGA: return "CGA";
    case dos::EGA:
    case dos::EGA64:
    case dos::EGAMONO:
    case dos::VGA: return "EGAVGA";
    case dos::ATT400: return "ATT";
    case dos::IBM8514: return "IBM8514";
    case dos::HERCMONO: return "HERC";
    case dos::PC3270: return "PC3270";
    // init rules out unknown numbers with known_driver first, so it does not look for a driver
    // with an empty name.
    default: return "";
  }
}

}  // namespace pc::gfx
