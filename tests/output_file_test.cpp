// The safe writer's guarantees that leave no trace in a finished file, made visible
// through its seam: the order of its steps on the disk, its hidden temporary names,
// what it does with whatever already lies at such a name, and the mode bits it keeps.
#include "hosts/files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Writes "new" to pic.png in a fresh folder, hearing every step. The hidden names'
// random parts are "taken" first, then "free".
class Writer : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts::OutputFile::allow_unnamed_files(false);
    hosts::OutputFile::set_seam({[this](std::string_view step, const std::string& path) {
                                   steps_.push_back(std::string(step) + " " + fs::path(path).filename().string());
                                 },
                                 [this] { return suffixes_.at(std::min(next_++, suffixes_.size() - 1)); }});
  }
  void TearDown() override {
    hosts::OutputFile::set_seam({});
    hosts::OutputFile::allow_unnamed_files(true);
    fs::remove_all(dir_);
  }

  std::string write() {
    return hosts::write_file((dir_ / "pic.png").string(), [](std::FILE* f) {
      return std::fputs("new", f) >= 0 ? std::string() : std::string("cannot write");
    });
  }

  const fs::path dir_ = testing_support::fresh_temp_dir("writer");
  std::vector<std::string> steps_;
  std::vector<std::string> suffixes_ = {"taken", "free"};
  std::size_t next_ = 0;
};

// Nothing takes the file's place before its contents have reached the disk, and the
// file never shows under a name a folder listing shows.
TEST_F(Writer, WritesThenSyncsThenRenamesAHiddenFile) {
  put(dir_ / "pic.png", "old");
  suffixes_ = {"free"};
  ASSERT_EQ(write(), "");
  EXPECT_EQ(contents(dir_ / "pic.png"), "new");
  const std::vector<std::string> want = {"create .pic.png.free.tmp", "write pic.png", "fsync pic.png",
                                         "rename pic.png"};
  EXPECT_EQ(steps_, want);
}

// The same order where the new file has no name until it is complete.
TEST_F(Writer, AnUnnamedFileIsSyncedBeforeItIsNamedAndRenamed) {
  hosts::OutputFile::allow_unnamed_files(true);
  suffixes_ = {"free"};
  ASSERT_EQ(write(), "");
  EXPECT_EQ(contents(dir_ / "pic.png"), "new");
  if (!steps_.empty() && steps_.front().starts_with("create ")) GTEST_SKIP() << "no unnamed files in this folder";
  const std::vector<std::string> want = {"write pic.png", "fsync pic.png", "link .pic.png.free.tmp", "rename pic.png"};
  EXPECT_EQ(steps_, want);
}

// Whatever lies at a hidden name already is not the writer's: it is neither written
// through, nor replaced, nor removed, and the writer takes another name.
struct Planted {
  std::string name;
  std::function<void(const fs::path& at, const fs::path& dir)> plant;
  std::function<bool(const fs::path& at, const fs::path& dir)> unchanged;
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.name; }

class PlantedAtTheHiddenName : public Writer, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedAtTheHiddenName, IsLeftAloneAndAnotherNameIsTaken) {
  const fs::path at = dir_ / ".pic.png.taken.tmp";
  GetParam().plant(at, dir_);
  ASSERT_EQ(write(), "");
  EXPECT_EQ(contents(dir_ / "pic.png"), "new");
  EXPECT_TRUE(GetParam().unchanged(at, dir_));
  ASSERT_FALSE(steps_.empty());
  EXPECT_EQ(steps_.front(), "create .pic.png.free.tmp");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / ".pic.png.free.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Things, PlantedAtTheHiddenName,
    ::testing::Values(Planted{"File", [](const fs::path& at, const fs::path&) { put(at, "precious"); },
                              [](const fs::path& at, const fs::path&) { return contents(at) == "precious"; }},
                      Planted{"LinkToAFile",
                              [](const fs::path& at, const fs::path& dir) {
                                put(dir / "victim.txt", "precious");
                                fs::create_symlink("victim.txt", at);
                              },
                              [](const fs::path& at, const fs::path& dir) {
                                return fs::is_symlink(at) && fs::read_symlink(at) == "victim.txt" &&
                                       contents(dir / "victim.txt") == "precious";
                              }},
                      Planted{"LinkToNothing",
                              [](const fs::path& at, const fs::path&) { fs::create_symlink("made.txt", at); },
                              [](const fs::path& at, const fs::path& dir) {
                                return fs::is_symlink(at) && !fs::exists(fs::symlink_status(dir / "made.txt"));
                              }},
                      Planted{"Folder",
                              [](const fs::path& at, const fs::path&) {
                                fs::create_directory(at);
                                put(at / "inside", "precious");
                              },
                              [](const fs::path& at, const fs::path&) {
                                return fs::is_directory(at) && contents(at / "inside") == "precious";
                              }}),
    [](const auto& p) { return p.param.name; });

// The new file keeps every mode bit of the one it replaces, the special ones too.
struct ModeCase {
  std::string name;
  mode_t mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name << " " << std::oct << c.mode; }

class KeptMode : public Writer, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(KeptMode, IsTheReplacedFilesMode) {
  put(dir_ / "pic.png", "old");
  ASSERT_EQ(::chmod((dir_ / "pic.png").c_str(), GetParam().mode), 0);
  struct stat before {};
  ASSERT_EQ(::stat((dir_ / "pic.png").c_str(), &before), 0);
  if ((before.st_mode & 07777) != GetParam().mode) GTEST_SKIP() << "this system does not keep the mode on a file";
  ASSERT_EQ(write(), "");
  EXPECT_EQ(contents(dir_ / "pic.png"), "new");
  struct stat after {};
  ASSERT_EQ(::stat((dir_ / "pic.png").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, GetParam().mode) << std::oct << (after.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode,
                         ::testing::Values(ModeCase{"Private", 0600}, ModeCase{"Shared", 0664},
                                           ModeCase{"ReadOnlyForOthers", 0644}, ModeCase{"Setgid", 02664},
                                           ModeCase{"Sticky", 01644}, ModeCase{"Setuid", 04755},
                                           ModeCase{"AllSpecial", 07755}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
