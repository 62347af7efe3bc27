// The README's picture of the window is the child's drawing in docs/pictures (which
// ReadmePictures keeps fresh) as the window's own scaler shows it at 800 by 600. A
// change to the scaler, or a drawing drawn again without the picture, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/files/png.h"
#include "hosts/sdl/scaler.h"

namespace {

TEST(ReadmeWindowPicture, IsTheDrawingAsTheWindowShowsIt) {
  const std::filesystem::path pictures = std::filesystem::path(TOBRELIN_SOURCE_DIR) / "docs" / "pictures";
  pc::Frame drawing;
  ASSERT_EQ(hosts::read_png((pictures / "drawing-vga.png").string(), drawing), "");
  int width = 0, height = 0;
  std::vector<std::uint8_t> shown;
  ASSERT_EQ(hosts::read_rgb_png((pictures / "shown" / "window.png").string(), width, height, shown), "");
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  const auto expected = hosts::sdl::scale_to_rgb(drawing, width, height);
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != expected[i]) {
      const std::size_t pixel = i / 3;
      FAIL() << "docs/pictures/shown/window.png is stale (scripts/make-pictures draws it again): first "
             << "difference at x " << pixel % 800 << ", y " << pixel / 800;
    }
  }
}

}  // namespace
