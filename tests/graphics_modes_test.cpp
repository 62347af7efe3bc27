// Detection, drivers and modes: what initgraph gives for each adapter, driver and
// mode, driver files and their failures, the driver names, the settings every mode
// change restores, leaving graphics, and the trace lines of the library's calls.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/console/console.h"
#include "pc/dos/dos.h"
#include "pc/mouse/driver.h"
#include "tests/graphics_fixture.h"

namespace {

namespace fs = std::filesystem;
using graphics_test::at;
using graphics_test::GraphicsTest;

// A fresh empty directory made the current one for the life of the object; the old
// current directory comes back and the directory goes away afterwards.
class InTempDirectory {
 public:
  // The old directory is remembered before anything changes. If mkdtemp fails, the throw leaves
  // the current directory as it was, and the destructor does not run for the half-built object.
  InTempDirectory() : previous_(fs::current_path()) {
    // mkdtemp replaces the six trailing X's in place with a unique suffix, so the pattern has to
    // be a writable string rather than a literal.
    std::string pattern = ::testing::TempDir() + "tobrelin-gfx-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    path_ = pattern;
    fs::current_path(path_);
  }
  // The current directory is left before it is deleted. The error_code overloads report failures
  // through ec instead of throwing, because an exception leaving a destructor would end the test
  // program.
  ~InTempDirectory() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
  }
  // A copy would hold the same paths, so the first of the two to be destroyed would delete the
  // directory while the other still relied on it.
  InTempDirectory(const InTempDirectory&) = delete;
  InTempDirectory& operator=(const InTempDirectory&) = delete;

  // A file of `size` bytes that begins with `start` (as much of it as fits).
  static void write(const fs::path& name, const std::string& start, std::size_t size) {
    // A name such as "drivers/herc.bgi" gets its "drivers" directory first, since opening an
    // output stream does not create missing directories.
    if (name.has_parent_path()) fs::create_directories(name.parent_path());
    std::string bytes = start;
    // resize works both ways: "pk" with size 5000 becomes "pk" followed by 4998 x's, while size 0
    // cuts the start away and gives an empty file.
    bytes.resize(size, 'x');
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and has its full size before initgraph looks for it.
    std::ofstream(name, std::ios::binary) << bytes;
  }

 private:
  fs::path previous_;
  fs::path path_;
};

// Settings other than the adapter keep their defaults.
pc::Settings on(pc::Adapter adapter) {
  pc::Settings s;
  s.adapter = adapter;
  return s;
}

// --- Detection per adapter ---

struct AdapterCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  pc::Adapter adapter;
  int driver, mode;  // what detectgraph reports
  // Positive for the driver number that ends up in use, negative for a failure code. The test
  // branches on that sign, and the sizes that follow are read only for positive values.
  int init_result;   // initgraph with DETECT, no driver files around
  int width, height, max_colour;
};

// GraphicsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class Detection : public GraphicsTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(Detection, ReportsTheAdaptersDriverAndHighestMode) {
  const AdapterCase& c = GetParam();
  // With the current directory empty, initgraph can succeed only through a registered driver. That
  // makes grFileNotFound certain for the Hercules and 3270 rows, whose drivers are not among the
  // four held ones.
  InTempDirectory empty;
  start(on(c.adapter));
  register_held_drivers();

  int driver = dos::DETECT, mode = 0;
  dos::detectgraph(&driver, &mode);
  EXPECT_EQ(driver, c.driver);
  EXPECT_EQ(mode, c.mode);

  // detectgraph has overwritten both variables. Without setting DETECT again, initgraph would be
  // asked for a specific driver and its own detection would go untested.
  driver = dos::DETECT, mode = 0;
  dos::initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, c.init_result);
  // The order of these two reads matters: the first must see the code that initgraph left, and the
  // second must find it already reset to grOk.
  EXPECT_EQ(dos::graphresult(), c.init_result < 0 ? c.init_result : dos::grOk);
  EXPECT_EQ(dos::graphresult(), dos::grOk) << "reading the result clears it";
  EXPECT_EQ(machine().graphics().active(), c.init_result > 0);
  if (c.init_result > 0) {
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(dos::getmaxx() + 1, c.width);
    EXPECT_EQ(dos::getmaxy() + 1, c.height);
    EXPECT_EQ(dos::getmaxcolor(), c.max_colour);
  }
}

// The herc and pc3270 rows keep detection and loading apart: detectgraph names the driver, yet
// initgraph fails for lack of a file. In the none row both calls report grNotDetected.
INSTANTIATE_TEST_SUITE_P(
    Adapters, Detection,
    ::testing::Values(
        AdapterCase{"vga", pc::Adapter::vga, dos::VGA, dos::VGAHI, dos::VGA, 640, 480, 15},
        AdapterCase{"ega", pc::Adapter::ega, dos::EGA, dos::EGAHI, dos::EGA, 640, 350, 15},
        AdapterCase{"ega64", pc::Adapter::ega64, dos::EGA64, dos::EGA64HI, dos::EGA64, 640, 350, 3},
        AdapterCase{"cga", pc::Adapter::cga, dos::CGA, dos::CGAHI, dos::CGA, 640, 200, 1},
        AdapterCase{"mcga", pc::Adapter::mcga, dos::MCGA, dos::MCGAHI, dos::MCGA, 640, 480, 1},
        AdapterCase{"att400", pc::Adapter::att400, dos::ATT400, dos::ATT400HI, dos::ATT400, 640, 400, 1},
        AdapterCase{"ibm8514", pc::Adapter::ibm8514, dos::IBM8514, dos::IBM8514HI, dos::IBM8514, 1024, 768, 15},
        AdapterCase{"egamono", pc::Adapter::egamono, dos::EGAMONO, dos::EGAMONOHI, dos::EGAMONO, 640, 350, 1},
        AdapterCase{"herc", pc::Adapter::herc, dos::HERCMONO, dos::HERCMONOHI, dos::grFileNotFound, 0, 0, 0},
        AdapterCase{"pc3270", pc::Adapter::pc3270, dos::PC3270, dos::PC3270HI, dos::grFileNotFound, 0, 0, 0},
        AdapterCase{"none", pc::Adapter::none, dos::grNotDetected, 0, dos::grNotDetected, 0, 0, 0}),
    [](const ::testing::TestParamInfo<AdapterCase>& param) { return std::string(param.param.name); });

// --- Every driver and mode, forced ---

struct ModeCase {
  int driver, mode;
  int width, height, max_colour;  // width 0: the mode does not exist
  const char* driver_name;
};

class ForcedModes : public GraphicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForcedModes, GiveTheirSizeColoursAndDriverName) {
  const ModeCase& c = GetParam();
  // Only the Hercules and 3270 drivers need files here, as the other drivers in the table are
  // served by the registered ones. With these two files present, a failing row can be blamed on
  // its mode number.
  InTempDirectory files;
  InTempDirectory::write("HERC.BGI", "pk", 3000);
  InTempDirectory::write("PC3270.BGI", "pk", 3000);
  // The emulated monitor shows any mode, whatever adapter the machine has.
  start(on(pc::Adapter::none));
  register_held_drivers();
  int driver = c.driver, mode = c.mode;
  dos::initgraph(&driver, &mode, "");
  // A mode that does not exist puts the failure code in the driver variable and leaves graphics
  // off, so the size and colour queries below have nothing to report and are skipped.
  if (c.width == 0) {
    EXPECT_EQ(driver, dos::grInvalidMode);
    EXPECT_EQ(dos::graphresult(), dos::grInvalidMode);
    EXPECT_FALSE(machine().graphics().active());
    return;
  }
  // A fatal check, because the queries that follow need graphics to be on.
  ASSERT_EQ(driver, c.driver);
  EXPECT_EQ(dos::getgraphmode(), c.mode);
  EXPECT_EQ(dos::getmaxx() + 1, c.width);
  EXPECT_EQ(dos::getmaxy() + 1, c.height);
  EXPECT_EQ(dos::getmaxcolor(), c.max_colour);
  // The name is that of the driver serving the adapter, not of the adapter itself: MCGA modes give
  // "CGA", and EGA, EGA64, EGAMONO and VGA modes give "EGAVGA".
  EXPECT_STREQ(dos::getdrivername(), c.driver_name);
  const pc::Frame f = frame();
  EXPECT_EQ(f.width, c.width);
  EXPECT_EQ(f.height, c.height);
  EXPECT_FALSE(f.text);
}

// Rows with width 0 probe the edges of the mode ranges: VGA 3 is one past VGAHI and VGA -1 lies
// below the first mode. EGAMONO 0 shows that a range need not start at 0, as the one mode listed
// for that driver is EGAMONOHI.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ForcedModes,
    ::testing::Values(
        ModeCase{dos::CGA, dos::CGAC0, 320, 200, 3, "CGA"}, ModeCase{dos::CGA, dos::CGAC3, 320, 200, 3, "CGA"},
        ModeCase{dos::CGA, dos::CGAHI, 640, 200, 1, "CGA"}, ModeCase{dos::CGA, 5, 0, 0, 0, ""},
        ModeCase{dos::MCGA, dos::MCGAC0, 320, 200, 3, "CGA"}, ModeCase{dos::MCGA, dos::MCGAMED, 640, 200, 1, "CGA"},
        ModeCase{dos::MCGA, dos::MCGAHI, 640, 480, 1, "CGA"}, ModeCase{dos::EGA, dos::EGALO, 640, 200, 15, "EGAVGA"},
        ModeCase{dos::EGA, dos::EGAHI, 640, 350, 15, "EGAVGA"}, ModeCase{dos::EGA, 2, 0, 0, 0, ""},
        ModeCase{dos::EGA64, dos::EGA64LO, 640, 200, 15, "EGAVGA"},
        ModeCase{dos::EGA64, dos::EGA64HI, 640, 350, 3, "EGAVGA"},
        ModeCase{dos::EGAMONO, dos::EGAMONOHI, 640, 350, 1, "EGAVGA"}, ModeCase{dos::EGAMONO, 0, 0, 0, 0, ""},
        ModeCase{dos::IBM8514, dos::IBM8514LO, 640, 480, 15, "IBM8514"},
        ModeCase{dos::IBM8514, dos::IBM8514HI, 1024, 768, 15, "IBM8514"},
        ModeCase{dos::HERCMONO, dos::HERCMONOHI, 720, 348, 1, "HERC"}, ModeCase{dos::HERCMONO, 1, 0, 0, 0, ""},
        ModeCase{dos::ATT400, dos::ATT400C0, 320, 200, 3, "ATT"},
        ModeCase{dos::ATT400, dos::ATT400MED, 640, 200, 1, "ATT"},
        ModeCase{dos::ATT400, dos::ATT400HI, 640, 400, 1, "ATT"},
        ModeCase{dos::VGA, dos::VGALO, 640, 200, 15, "EGAVGA"}, ModeCase{dos::VGA, dos::VGAMED, 640, 350, 15, "EGAVGA"},
        ModeCase{dos::VGA, dos::VGAHI, 640, 480, 15, "EGAVGA"}, ModeCase{dos::VGA, 3, 0, 0, 0, ""},
        ModeCase{dos::VGA, -1, 0, 0, 0, ""}, ModeCase{dos::PC3270, dos::PC3270HI, 720, 350, 1, "PC3270"}));

TEST_F(GraphicsTest, UnknownDriverNumberIsAnInvalidDriver) {
  start();
  register_held_drivers();
  // 11 is the first number after the last driver, PC3270, which is 10. -1 and 1000 lie well
  // outside on either side. 0 is left out because it is DETECT, a valid request.
  for (const int number : {11, -1, 1000}) {
    int driver = number, mode = 0;
    dos::initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, dos::grInvalidDriver) << number;
  }
  EXPECT_FALSE(machine().graphics().active());
}

// --- Driver files ---

struct FileCase {
  const char* name;
  // The ".bad" ending is only a marker for the test. It is stripped before the file is written, so
  // "ATT.BGI.bad" becomes ATT.BGI beginning with "MZ".
  std::vector<std::pair<std::string, std::size_t>> files;  // name, size; each begins "pk" unless named *.bad
  std::vector<std::string> directories;
  // False in the rows where a CGA, EGAVGA, ATT or IBM8514 file is to be looked for, since a
  // registered driver would serve the request without any file.
  bool register_held;
  int driver;
  // May be null, which the no_path_at_all row expects to work like an empty path: HERC.BGI is
  // found in the current directory.
  const char* path;
  int result;  // the driver number, or the failure code
};

class DriverFiles : public GraphicsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DriverFiles, AreFoundInAnyLetterCaseAndChecked) {
  const FileCase& c = GetParam();
  InTempDirectory dir;
  for (const auto& [name, size] : c.files) {
    const bool bad = name.ends_with(".bad");
    InTempDirectory::write(bad ? name.substr(0, name.size() - 4) : name, bad ? "MZ" : "pk", size);
  }
  // These can carry a driver's file name too: a directory called PC3270.BGI is found by name but
  // cannot be read as a file, which gives grIOerror rather than grFileNotFound.
  for (const auto& d : c.directories) fs::create_directories(d);
  start();
  if (c.register_held) register_held_drivers();
  int driver = c.driver, mode = 0;
  dos::initgraph(&driver, &mode, c.path);
  EXPECT_EQ(driver, c.result);
  EXPECT_EQ(dos::graphresult(), c.result < 0 ? c.result : dos::grOk);
  EXPECT_EQ(machine().graphics().active(), c.result > 0);
  // Looking for a driver never changes the directory.
  for (const auto& [name, size] : c.files) {
    // The marker is stripped as it was when writing. This file_size overload throws if the name is
    // gone, so a renamed or deleted file fails the test as surely as a changed size.
    const std::string on_disk = name.ends_with(".bad") ? name.substr(0, name.size() - 4) : name;
    EXPECT_EQ(fs::file_size(on_disk), size) << on_disk;
  }
}

// The largest driver file accepted. 65536 bytes still load, and 65537 give grNoLoadMem.
constexpr std::size_t k64KiB = 64 * 1024;

// A given path replaces the current directory instead of adding to it: in
// file_elsewhere_than_given, HERC.BGI lies in the current directory, but the empty "drivers" is
// searched and the result is grFileNotFound. The rows for HERC and PC3270 can register the held
// drivers, because none of those four serves them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverFiles,
    ::testing::Values(
        FileCase{"held_driver_needs_no_file", {}, {}, true, dos::CGA, "", dos::CGA},
        FileCase{"held_egavga_serves_ega64", {}, {}, true, dos::EGA64, "", dos::EGA64},
        FileCase{"unregistered_without_file", {}, {}, false, dos::CGA, "", dos::grFileNotFound},
        FileCase{"unregistered_ibm8514_without_file", {}, {}, false, dos::IBM8514, "", dos::grFileNotFound},
        FileCase{"file_in_capitals", {{"CGA.BGI", 5000}}, {}, false, dos::CGA, "", dos::CGA},
        FileCase{"file_in_small_letters", {{"cga.bgi", 5000}}, {}, false, dos::MCGA, "", dos::MCGA},
        FileCase{"file_in_mixed_case", {{"EgaVga.Bgi", 5000}}, {}, false, dos::VGA, "", dos::VGA},
        FileCase{"other_names_do_not_count",
                 {{"CGA.BGI.OLD", 100}, {"XCGA.BGI", 100}, {"CGA", 100}},
                 {},
                 false,
                 dos::CGA,
                 "",
                 dos::grFileNotFound},
        FileCase{"herc_file", {{"HERC.BGI", 6000}}, {}, true, dos::HERCMONO, "", dos::HERCMONO},
        FileCase{"not_a_driver", {{"ATT.BGI.bad", 5000}}, {}, false, dos::ATT400, "", dos::grInvalidDriver},
        FileCase{"empty_file", {{"PC3270.BGI", 0}}, {}, true, dos::PC3270, "", dos::grInvalidDriver},
        FileCase{"largest_driver", {{"HERC.BGI", k64KiB}}, {}, true, dos::HERCMONO, "", dos::HERCMONO},
        FileCase{"one_byte_too_large", {{"HERC.BGI", k64KiB + 1}}, {}, true, dos::HERCMONO, "", dos::grNoLoadMem},
        FileCase{"huge_file", {{"PC3270.BGI", 4 * k64KiB}}, {}, true, dos::PC3270, "", dos::grNoLoadMem},
        FileCase{"directory_of_that_name", {}, {"PC3270.BGI"}, true, dos::PC3270, "", dos::grIOerror},
        FileCase{"file_in_the_directory_given",
                 {{"drivers/herc.bgi", 6000}},
                 {},
                 true,
                 dos::HERCMONO,
                 "drivers",
                 dos::HERCMONO},
        FileCase{"file_elsewhere_than_given",
                 {{"HERC.BGI", 6000}},
                 {"drivers"},
                 true,
                 dos::HERCMONO,
                 "drivers",
                 dos::grFileNotFound},
        FileCase{"missing_directory_given",
                 {{"HERC.BGI", 6000}},
                 {},
                 true,
                 dos::HERCMONO,
                 "no/such/place",
                 dos::grFileNotFound},
        FileCase{"no_path_at_all", {{"HERC.BGI", 6000}}, {}, true, dos::HERCMONO, nullptr, dos::HERCMONO}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

// --- Settings and leaving graphics ---

// Every setting the program can change comes back to its default with setgraphmode,
// whether it follows restorecrtmode or switches modes directly.
TEST_F(GraphicsTest, SetGraphModeRestoresEveryDefault) {
  struct Case {
    int driver, mode;
    bool through_text;
  };
  for (const Case c : {Case{dos::VGA, dos::VGAMED, true}, Case{dos::VGA, dos::VGAMED, false},
                       Case{dos::CGA, dos::CGAC0, true}, Case{dos::EGA64, dos::EGA64LO, false}}) {
    SCOPED_TRACE(std::to_string(c.driver) + "/" + std::to_string(c.mode));
    start_in(c.driver, c.mode);
    // Each value from here to moveto differs from the default in all four cases. Colour 1, for
    // instance, is never the largest colour, which is 3 in CGAC0 and 15 in the other modes.
    dos::setcolor(1);
    dos::setbkcolor(4);
    dos::setlinestyle(dos::DOTTED_LINE, 0, dos::THICK_WIDTH);
    dos::setfillstyle(dos::EMPTY_FILL, 2);
    dos::bar(0, 0, 50, 50);
    // EMPTY_FILL paints colour 0, so the bar leaves nothing to see. This pixel gives the
    // cleared-screen check something to find, and it must follow the bar, which covers (3, 3) and
    // would erase it.
    dos::putpixel(3, 3, 2);
    dos::moveto(77, 88);
    if (c.through_text) dos::restorecrtmode();
    dos::setgraphmode(c.mode);

    ASSERT_TRUE(machine().graphics().active());
    const int max_colour = dos::getmaxcolor();
    EXPECT_EQ(dos::getcolor(), max_colour);
    EXPECT_EQ(dos::getbkcolor(), 0);
    EXPECT_EQ(dos::getx(), 0);
    EXPECT_EQ(dos::gety(), 0);
    pc::Frame f = frame();
    EXPECT_EQ(f.palette[0], (pc::Rgb{0, 0, 0}));
    // Checked before the line and bar below are drawn, as they would leave pixels of their own.
    for (const auto p : f.pixels) ASSERT_EQ(p, 0) << "screen not cleared";

    // A solid line one pixel thick, and a solid bar, both in the largest colour.
    dos::line(10, 20, 60, 20);
    dos::bar(10, 30, 12, 32);
    f = frame();
    // Walking along x exposes a dotted style through its gaps, while rows 19 and 21 expose a line
    // that is still thick.
    for (int x = 10; x <= 60; ++x) {
      EXPECT_EQ(at(f, x, 20), max_colour) << "line at " << x;
      EXPECT_EQ(at(f, x, 19), 0);
      EXPECT_EQ(at(f, x, 21), 0);
    }
    for (int y = 30; y <= 32; ++y)
      for (int x = 10; x <= 12; ++x) EXPECT_EQ(at(f, x, y), max_colour);

    // Drawing is clipped at the screen edge again.
    dos::line(-100, 5, 10000, 5);
    EXPECT_EQ(at(frame(), dos::getmaxx(), 5), max_colour);
  }
}

// The mouse driver learns the size of each mode: its reset centres the cursor.
TEST_F(GraphicsTest, ModeSizeGoesToTheMouseDriver) {
  struct Case {
    int driver, mode, x, y;
  };
  // The expected position is half the mode's size: 320 by 200 gives (160, 100) and 640 by 350
  // gives (320, 175). Two drivers with different heights at the same width show that both
  // dimensions are passed on.
  for (const Case c : {Case{dos::CGA, dos::CGAC0, 160, 100}, Case{dos::VGA, dos::VGAMED, 320, 175},
                       Case{dos::EGA64, dos::EGA64LO, 320, 100}}) {
    start_in(c.driver, c.mode);
    dos::REGS regs{};
    // Function 0 in AX is the mouse driver's reset.
    regs.x.ax = 0;
    machine().mouse().interrupt(regs, 0);
    EXPECT_EQ(machine().mouse().x(), c.x);
    EXPECT_EQ(machine().mouse().y(), c.y);
  }
}

// Colour 0 shows as the background colour; pixels keep their numbers.
TEST_F(GraphicsTest, BackgroundColourAndPalettes) {
  start_in(dos::CGA, dos::CGAC0);
  // Drawn before the background changes, so the later read of 3 shows that setbkcolor leaves
  // existing pixels alone.
  dos::putpixel(5, 5, 3);
  dos::setbkcolor(7);
  pc::Frame f = frame();
  EXPECT_EQ(f.palette[0], (pc::Rgb{0xAA, 0xAA, 0xAA}));
  // Entries 1 to 3 belong to the CGAC0 palette and must not move with the background; only entry 0
  // does.
  EXPECT_EQ(f.palette[1], (pc::Rgb{0x55, 0xFF, 0x55}));
  EXPECT_EQ(f.palette[2], (pc::Rgb{0xFF, 0x55, 0x55}));
  EXPECT_EQ(f.palette[3], (pc::Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(at(f, 0, 0), 0);
  EXPECT_EQ(at(f, 5, 5), 3);
  EXPECT_EQ(dos::getbkcolor(), 7);

  start_in(dos::VGA, dos::VGAMED);
  dos::setbkcolor(1);
  f = frame();
  EXPECT_EQ(f.palette[0], (pc::Rgb{0x00, 0x00, 0xAA}));
  // Colour 6 is brown, with half the green of a plain dark yellow, as on the standard 16-colour
  // display.
  EXPECT_EQ(f.palette[6], (pc::Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(f.palette[14], (pc::Rgb{0xFF, 0xFF, 0x55}));
  dos::setbkcolor(0);
  EXPECT_EQ(frame().palette[0], (pc::Rgb{0, 0, 0}));
}

// Colour numbers beyond the mode's range are cut to it.
TEST_F(GraphicsTest, ColoursAreCutToTheMode) {
  start_in(dos::CGA, dos::CGAC0);
  // The number is masked, not clamped: with four colours 6 & 3 is 2, where clamping would give 3.
  // In the same way 15 and -1 both become 3.
  dos::setcolor(6);
  EXPECT_EQ(dos::getcolor(), 2);
  dos::putpixel(0, 0, 15);
  dos::putpixel(1, 0, -1);
  EXPECT_EQ(dos::getpixel(0, 0), 3u);
  EXPECT_EQ(dos::getpixel(1, 0), 3u);
  // Reading outside the screen gives 0. In this mode x runs from 0 to 319, so 320 is the first
  // column past the right edge.
  EXPECT_EQ(dos::getpixel(-1, 0), 0u);
  EXPECT_EQ(dos::getpixel(320, 0), 0u);
}

// restorecrtmode and closegraph bring back the text mode that was on at initgraph
// (which clears the text screen); setgraphmode re-enters graphics.
TEST_F(GraphicsTest, LeavingGraphicsRestoresTheSavedTextMode) {
  for (const pc::TextMode text : {pc::TextMode::bw80, pc::TextMode::c40, pc::TextMode::c80}) {
    pc::Settings s;
    s.text_mode = text;
    start(s);
    register_held_drivers();
    // Puts text on the screen, so that the empty lines expected after restorecrtmode prove a clear
    // took place.
    machine().write_stdout("before graphics\n");
    int driver = dos::VGA, mode = dos::VGAMED;
    dos::initgraph(&driver, &mode, "");
    ASSERT_TRUE(machine().graphics().active());
    // machine().frame() is whatever the monitor shows, text or graphics, whereas the fixture's
    // frame() asks the graphics part directly.
    EXPECT_FALSE(machine().frame().text);

    dos::restorecrtmode();
    EXPECT_FALSE(machine().graphics().active());
    EXPECT_TRUE(machine().frame().text);
    EXPECT_EQ(machine().console().mode(), text);
    for (const auto& line : machine().console().lines()) EXPECT_EQ(line, "");

    dos::setgraphmode(mode);
    EXPECT_TRUE(machine().graphics().active());
    EXPECT_EQ(frame().width, 640);

    // Text written during graphics must not turn up on the text screen once closegraph has brought
    // it back.
    machine().write_stdout("while in graphics\n");
    dos::closegraph();
    EXPECT_FALSE(machine().graphics().active());
    EXPECT_EQ(machine().console().mode(), text);
    for (const auto& line : machine().console().lines()) EXPECT_EQ(line, "");
  }
}

// closegraph when graphics never started (or already ended) leaves the text screen
// alone.
TEST_F(GraphicsTest, CloseGraphIsHarmlessWithoutGraphics) {
  InTempDirectory empty;
  pc::Settings s;
  s.text_mode = pc::TextMode::bw80;
  start(s);
  machine().write_stdout("kept\n");
  dos::closegraph();
  EXPECT_EQ(machine().console().lines().at(0), "kept");
  EXPECT_EQ(machine().console().mode(), pc::TextMode::bw80);

  int driver = dos::VGA, mode = dos::VGAMED;  // not registered, no file: fails
  dos::initgraph(&driver, &mode, "");
  ASSERT_EQ(driver, dos::grFileNotFound);
  // A failed initgraph saved no text mode to return to, so both ways of leaving graphics must keep
  // the screen as it is.
  dos::closegraph();
  dos::restorecrtmode();
  EXPECT_EQ(machine().console().lines().at(0), "kept");

  register_held_drivers();
  // The failed call left its error code in driver, so the number has to be set again before the
  // retry.
  driver = dos::VGA;
  dos::initgraph(&driver, &mode, "");
  // This call really leaves graphics and clears the text screen. The text is written after it, so
  // the second closegraph is the one being tested: if that cleared too, "after" would be lost.
  dos::closegraph();
  machine().write_stdout("after\n");
  dos::closegraph();
  EXPECT_EQ(machine().console().lines().at(0), "after");
  EXPECT_FALSE(machine().graphics().active());
}

// --- Trace ---

TEST_F(GraphicsTest, EachCallIsOneTraceLineWithItsIntegerArguments) {
  // The fixture's start_in would empty the trace after initgraph, so the steps are done by hand to
  // keep the four registration lines and the first initgraph line.
  start();
  register_held_drivers();
  int driver = dos::DETECT, mode = 0;
  dos::initgraph(&driver, &mode, "");  // detects inside: no detectgraph line
  driver = dos::VGA, mode = dos::VGAMED;
  // Graphics is already on here. Switching straight to another mode logs no closegraph line of its
  // own.
  dos::initgraph(&driver, &mode, "");
  dos::setfillstyle(dos::SOLID_FILL, 2);
  dos::bar(319, 175, 321, 245);
  const int petal[] = {318, 220, 327, 205, 330, 208, 321, 223, 318, 220};
  dos::fillpoly(5, petal);
  // The count is in points, not integers: 2 takes the first four values of the array, and only
  // those appear in the trace.
  dos::drawpoly(2, petal);
  // With no points the pointer is not needed, and the line ends after the count.
  dos::drawpoly(0, nullptr);
  // The area saved is 19 by 18 pixels, both edges included (319 to 337, 174 to 191). getimage
  // writes into this array with no size passed, so a larger area needs a larger array.
  unsigned char image[450];
  dos::getimage(319, 174, 337, 191, image);
  dos::putimage(319, 174, image, dos::XOR_PUT);
  dos::setlinestyle(dos::SOLID_LINE, 0, 2);
  driver = dos::DETECT, mode = 0;
  dos::detectgraph(&driver, &mode);
  dos::getmaxx();
  dos::closegraph();
  // The arguments are logged as passed in, before the call changes them: detection shows as
  // "initgraph 0 0" and "detectgraph 0 0", not as the driver found. Pointers such as the path and
  // the image are left out, while the points of a polygon are written out in full.
  EXPECT_EQ(trace,
            "registerbgidriver\n"
            "registerbgidriver\n"
            "registerbgidriver\n"
            "registerbgidriver\n"
            "initgraph 0 0\n"
            "initgraph 9 1\n"
            "setfillstyle 1 2\n"
            "bar 319 175 321 245\n"
            "fillpoly 5 318 220 327 205 330 208 321 223 318 220\n"
            "drawpoly 2 318 220 327 205\n"
            "drawpoly 0\n"
            "getimage 319 174 337 191\n"
            "putimage 319 174 1\n"
            "setlinestyle 0 0 2\n"
            "detectgraph 0 0\n"
            "getmaxx\n"
            "closegraph\n");
}

}  // namespace
