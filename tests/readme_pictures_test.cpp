// The README's pictures are the program's own drawing. They are drawn again here the
// way scripts/make-pictures draws them, into a temporary folder, and every colour
// number and the palette must equal the committed picture's: a change to a figure that
// leaves them stale fails here, naming the first differing pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "hosts/files/png.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> pictures_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
  return names;
}

TEST(ReadmePictures, AreWhatTheProgramDrawsNow) {
  const fs::path source = TOBRELIN_SOURCE_DIR;
  const fs::path committed = source / "docs" / "pictures";
  const fs::path drawn = testing_support::fresh_temp_dir("readme-pictures");
  const std::string command = "bash '" + (source / "scripts" / "draw-pictures").string() + "' '" TOBRELIN_EXE "' '" +
                              drawn.string() + "' </dev/null >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto names = pictures_in(committed);
  ASSERT_FALSE(names.empty()) << "no pictures in " << committed;
  EXPECT_EQ(pictures_in(drawn), names) << "scripts/draw-pictures draws other pictures than docs/pictures holds";
  for (const auto& name : names) {
    pc::Frame expected, actual;
    ASSERT_EQ(hosts::read_png((committed / name).string(), expected), "") << name;
    ASSERT_EQ(hosts::read_png((drawn / name).string(), actual), "") << name << " was not drawn";
    const std::string stem = fs::path(name).stem().string();
    const std::string difference = testing_support::compare_frames(actual, expected, stem);
    EXPECT_TRUE(difference.empty()) << "docs/pictures/" << name
                                    << " is stale (scripts/make-pictures draws it again): " << difference;
    EXPECT_TRUE(actual.palette == expected.palette) << "docs/pictures/" << name << " has another palette";
  }
}

}  // namespace
