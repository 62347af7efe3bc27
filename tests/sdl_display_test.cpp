// The window without a display anyone can see: the command must say so in one line and
// end with status 6 before the program starts, instead of running unseen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NoDisplay, EndsWithStatusSixAndOneLineWhateverTheArguments) {
  const std::filesystem::path dir = testing_support::fresh_temp_dir("no-display");
  struct Case {
    std::string env;   // what the environment holds beside no DISPLAY or WAYLAND_DISPLAY
    std::string args;  // the command's arguments
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"", "?"},  // the help text, which would otherwise wait for keys
      {"", "--lock"},
      {"", "--fullscreen VGA"},
      {"XDG_RUNTIME_DIR=" + dir.string(), ""},  // a runtime folder with no Wayland socket in it
      {"SDL_VIDEODRIVER=offscreen", ""},        // SDL's drivers that draw nowhere
      {"SDL_VIDEODRIVER=dummy", "--adapter=cga"},
      {"DISPLAY=:31999", ""},  // a display named but not there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env + " tobrelin " + c.args);
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    // The timeout ends a run that waits for keys unseen; its status (124) is then the
    // failure. In a build with the sanitizers, D-Bus (which SDL starts) keeps a block
    // to the end that the leak checker cannot tell from the program's.
    const std::string cmd =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" env -u DISPLAY -u WAYLAND_DISPLAY -u "
        "SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " +
        c.env + " timeout 20 '" + TOBRELIN_EXE + "' " + c.args + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 6);
    EXPECT_EQ(slurp(out), "") << "the program started";
    const auto lines = testing_support::lines_of(slurp(err));
    ASSERT_EQ(lines.size(), 1u) << slurp(err);
    EXPECT_EQ(lines[0].rfind("tobrelin: cannot open a window: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
