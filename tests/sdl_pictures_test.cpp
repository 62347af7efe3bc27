// Where Ctrl+Alt+S saves the picture and how.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/png.h"
#include "hosts/sdl/pictures.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using hosts::sdl::pictures_dir_in_user_dirs;
using hosts::sdl::pictures_folder;
using hosts::sdl::read_user_dirs;
using hosts::sdl::save_picture;

// Each text is resolved against the home folder /home/u. The table fixes the rules: blanks around
// the line and a carriage return at its end are ignored, the last matching line wins, and the
// value must be quoted and either absolute or start with $HOME and a slash. So "$HOME/" gives
// /home/u without the slash, while "$HOMEDIR/x" gives nothing instead of a path made from its
// first five characters.
TEST(UserDirs, PicturesLine) {
  struct Case {
    const char* text;
    std::optional<std::string> want;
  };
  const std::vector<Case> cases = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u/Bilder"},
      {"# written by "
       "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\r\n",
       "/home/u/Pictures"},
      {"XDG_PICTURES_DIR=\"/srv/family/pictures\"", "/srv/family/pictures"},
      {"  XDG_PICTURES_DIR=\"$HOME/x\"  \n", "/home/u/x"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/u"},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/u/b"},
      {"XDG_PICTURES_DIR=\"pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/pictures\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEDIR/x\"\n", std::nullopt},
      {"#XDG_PICTURES_DIR=\"$HOME/x\"\n", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pictures_dir_in_user_dirs(c.text, "/home/u"), c.want) << c.text;
}

// The first argument wins only when it is an absolute path; relative, empty and null values all
// fall through to the user-dirs text. When that text is absent or has no pictures line, the result
// is Pictures under the home folder.
TEST(PicturesFolder, VariableThenUserDirsThenPictures) {
  const std::optional<std::string> dirs = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(pictures_folder("/tmp/p", "/home/u", dirs), "/tmp/p");
  EXPECT_EQ(pictures_folder("relative", "/home/u", dirs), "/home/u/Bilder");
  EXPECT_EQ(pictures_folder("", "/home/u", dirs), "/home/u/Bilder");
  EXPECT_EQ(pictures_folder(nullptr, "/home/u", dirs), "/home/u/Bilder");
  EXPECT_EQ(pictures_folder(nullptr, "/home/u", std::string("# nothing\n")), "/home/u/Pictures");
  EXPECT_EQ(pictures_folder(nullptr, "/home/u", std::nullopt), "/home/u/Pictures");
}

TEST(UserDirs, OnlyAFileIsRead) {
  // A folder where the file should be once ended the program when a picture was saved.
  const fs::path dir = testing_support::fresh_temp_dir("sdl_user_dirs");
  EXPECT_EQ(read_user_dirs(dir.string()), std::nullopt);  // no file
  fs::create_directory(dir / "user-dirs.dirs");
  EXPECT_EQ(read_user_dirs(dir.string()), std::nullopt);
  // The folder has to go first, because a file cannot be created under a name that a folder holds.
  fs::remove(dir / "user-dirs.dirs");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // The text comes back unchanged, with $HOME still in it; pictures_dir_in_user_dirs is what
  // expands it.
  EXPECT_EQ(read_user_dirs(dir.string()), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(read_user_dirs((dir / "missing").string()), std::nullopt);
  fs::remove_all(dir);
}

TEST(UserDirs, AHugeFileIsReadOnlyAsFarAsASaneSize) {
  // A sparse file of 1 GB: read whole, it took a gigabyte and seconds before a save.
  const fs::path dir = testing_support::fresh_temp_dir("sdl_user_dirs_huge");
  const fs::path file = dir / "user-dirs.dirs";
  {
    std::ofstream out(file, std::ios::binary);
    // The filler alone is as long as the limit, so the Late line starts beyond it. Since the last
    // matching line wins, getting Early below proves that Late was not read.
    out << "XDG_PICTURES_DIR=\"$HOME/Early\"\n" << std::string(hosts::sdl::kLongestUserDirs, '#') << "\n";
    out << "XDG_PICTURES_DIR=\"$HOME/Late\"\n";
  }
  // The stream is closed by now, so no buffered text can be written after the resize. The file
  // grows to 1,073,741,824 bytes, and the added part reads as zeros.
  fs::resize_file(file, std::uintmax_t{1} << 30);
  testing::internal::CaptureStderr();
  const auto text = read_user_dirs(dir.string());
  const std::string notice = testing::internal::GetCapturedStderr();
  // This stops the test when there is no text, because the next line dereferences it.
  ASSERT_TRUE(text.has_value());
  EXPECT_LE(text->size(), hosts::sdl::kLongestUserDirs);
  EXPECT_EQ(pictures_folder(nullptr, "/home/u", text), "/home/u/Early");
  EXPECT_EQ(notice, "tobrelin: " + file.string() + " is longer than 64 KiB; only its first 64 KiB were read\n");
  fs::remove_all(dir);
}

class SavePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests of this fixture that run at the same
    // time do not share a folder.
    dir_ = testing_support::fresh_temp_dir(std::string("sdl_pictures_") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    picture_.width = 4;
    picture_.height = 3;
    // 4 by 3 pixels of 3 bytes make 36. The largest value is 35 * 7 = 245, so no byte wraps and
    // all differ, which lets a comparison notice swapped pixels or channels.
    for (int i = 0; i < 36; ++i) picture_.rgb.push_back(static_cast<std::uint8_t>(i * 7));
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean 2024-05-01 14:03:22, the
    // stamp expected in the file names.
    when_.tm_year = 124;
    when_.tm_mon = 4;
    when_.tm_mday = 1;
    when_.tm_hour = 14;
    when_.tm_min = 3;
    when_.tm_sec = 22;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Lists the direct entries of dir_, folders and links included, without descending. The
  // iterator's order is unspecified, so the names are sorted for comparison. It throws if dir_
  // does not exist.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
  hosts::sdl::RgbPicture picture_;
  std::tm when_{};
};

TEST_F(SavePicture, CreatesTheFolderAndNeverOverwrites) {
  const std::string folder = (dir_ / "nested" / "Pictures").string();
  const auto first = save_picture(picture_, folder, when_);
  // The same time gives the same base name, so this second save has to pick the -2 suffix.
  const auto second = save_picture(picture_, folder, when_);
  ASSERT_EQ(first.reason, "");
  ASSERT_EQ(second.reason, "");
  EXPECT_EQ(first.path, folder + "/tobrelin-2024-05-01-140322.png");
  EXPECT_EQ(second.path, folder + "/tobrelin-2024-05-01-140322-2.png");
  for (const std::string& path : {first.path, second.path}) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> back;
    ASSERT_EQ(hosts::read_rgb_png(path, w, h, back), "");
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(back, picture_.rgb);
  }
  // files() looks only in dir_, so dir_ points at the nested folder for one check. It must be set
  // back afterwards, or TearDown would remove only that inner folder.
  dir_ /= "nested/Pictures";
  // The -2 name sorts first because '-' comes before '.' in ASCII.
  EXPECT_EQ(files(), (std::vector<std::string>{"tobrelin-2024-05-01-140322-2.png", "tobrelin-2024-05-01-140322.png"}));
  dir_ = dir_.parent_path().parent_path();
}

// The recording goes beside its picture under the same name; a name is free only when
// neither file has it, so a picture is never paired with another drawing's recording.
TEST_F(SavePicture, TheRecordingGoesBesideThePictureUnderItsName) {
  fs::create_directories(dir_);
  // Only a recording holds the plain name here, with no picture beside it, and that alone must
  // push the new pair to -2.
  std::ofstream(dir_ / "tobrelin-2024-05-01-140322.recording") << "another drawing";
  const std::string recording = "<wait 10>x\n<wait 200><move 1 2>\n";
  const auto r = save_picture(picture_, dir_.string(), when_, &recording);
  ASSERT_EQ(r.reason, "");
  EXPECT_EQ(r.recording_reason, "");
  EXPECT_EQ(r.path, dir_.string() + "/tobrelin-2024-05-01-140322-2.png");
  std::ifstream in(dir_ / "tobrelin-2024-05-01-140322-2.recording");
  // Stream buffer iterators copy every character, so spaces and newlines are compared too.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), recording);
  EXPECT_EQ(files(),
            (std::vector<std::string>{"tobrelin-2024-05-01-140322-2.png", "tobrelin-2024-05-01-140322-2.recording",
                                      "tobrelin-2024-05-01-140322.recording"}));
}

TEST_F(SavePicture, FolderThatIsAFileFailsWithAReasonAndWritesNothing) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "Pictures") << "not a folder";
  const auto r = save_picture(picture_, (dir_ / "Pictures").string(), when_);
  EXPECT_NE(r.reason, "");
  // Only the folder's name is looked for, which leaves the rest of the message free to vary.
  EXPECT_NE(r.reason.find("Pictures"), std::string::npos) << r.reason;
  EXPECT_EQ(r.path, "");
  EXPECT_EQ(files(), std::vector<std::string>{"Pictures"});
}

TEST_F(SavePicture, ADanglingLinkAsTheFolderNamesTheLinkAndItsTarget) {
  // The target is never created, so the link dangles. The listing below shows the link alone, so
  // the save did not create the target either.
  fs::create_directory_symlink(dir_ / "gone", dir_ / "Pictures");
  const auto r = save_picture(picture_, (dir_ / "Pictures").string(), when_);
  EXPECT_EQ(r.reason,
            (dir_ / "Pictures").string() + " is a link to " + (dir_ / "gone").string() + ", which does not exist");
  EXPECT_EQ(files(), std::vector<std::string>{"Pictures"});
}

TEST_F(SavePicture, EmptyScreenIsNotSaved) {
  const auto r = save_picture(hosts::sdl::RgbPicture{}, dir_.string(), when_);
  EXPECT_NE(r.reason, "");
  EXPECT_TRUE(files().empty());
  // A picture whose pixels do not fill its size is not read past its end.
  picture_.rgb.resize(picture_.rgb.size() - 1);
  // The picture now has 35 bytes where 4 by 3 pixels need 36.
  const auto short_picture = save_picture(picture_, dir_.string(), when_);
  EXPECT_NE(short_picture.reason, "");
  EXPECT_NE(r.reason, "");
  EXPECT_TRUE(files().empty());
}

TEST(WritePng, AFullDiskReadsTheSameWhereverItIsFound) {
  // A small picture fails when the file is flushed, a large one while libpng writes it.
  for (const int size : {4, 1024}) {
    pc::Frame f;
    f.width = size;
    f.height = size;
    f.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    // The values stay within 0 to 15 and are scattered: i = 1 gives 7919 >> 3 = 989, and 989 % 16
    // = 13; i = 2 gives 11. A single colour would compress to very little, and the large picture
    // might then not fail until the flush.
    for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<std::uint8_t>((i * 7919 >> 3) % 16);
    // On Linux, /dev/full can be opened but every write to it fails with ENOSPC, so both sizes
    // must report that same error text.
    EXPECT_EQ(hosts::write_png(f, "/dev/full"), "/dev/full: No space left on device") << size << "x" << size;
  }
}

}  // namespace
