// The files installed beside the program say what the program does: the manual page
// documents every machine setting of --help, every option word and every exit status,
// and the manual page, the software-centre data and the Debian changelog carry the
// version of the build.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "hosts/options.h"
#include "pc/machine.h"
#include "tests/support.h"

namespace {

std::string slurp(const std::string& relative) {
  std::ifstream in(std::string(TOBRELIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << relative;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The manual page as plain text lines: font changes dropped, "\-" read as "-".
std::vector<std::string> man_lines() {
  std::string text = slurp("data/tobrelin.6"), plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
      plain += '-';
      ++i;
    } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f') {
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return testing_support::lines_of(plain);
}

// The first word of each tagged paragraph of the manual page (the line after ".TP"),
// with an "=VALUE" part cut off.
std::set<std::string> man_items() {
  std::set<std::string> items;
  const auto lines = man_lines();
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != ".TP") continue;
    std::istringstream line(lines[i + 1]);
    std::string macro, word;
    line >> macro >> word;
    if (!word.empty() && word.front() == '"') word.erase(0, 1);
    items.insert(word.substr(0, word.find('=')));
  }
  return items;
}

TEST(ManualPage, DescribesEveryMachineSettingOfHelpAndNoOther) {
  std::set<std::string> in_help;
  for (const std::string& line : testing_support::lines_of(hosts::usage())) {
    if (!line.starts_with("  --")) continue;
    const std::string word = line.substr(2, line.find(' ', 2) - 2);
    in_help.insert(word.substr(0, word.find('=')));
  }
  ASSERT_GE(in_help.size(), 2u) << "no settings found in --help";
  std::set<std::string> in_man;
  for (const std::string& item : man_items())
    if (item.starts_with("--")) in_man.insert(item);
  EXPECT_EQ(in_man, in_help) << "data/tobrelin.6 and tobrelin --help list different machine settings";
}

TEST(ManualPage, DescribesEveryOptionWordAndExitStatus) {
  const auto items = man_items();
  for (const char* word : {"CGAD", "VGAD", "EGAD", "CGA", "VGA", "EGA", "DOS", "?"})
    EXPECT_TRUE(items.contains(word)) << word;
  for (const int status : {0, pc::status::bad_usage, pc::status::input_ended, pc::status::host_failure,
                           pc::status::window_closed, pc::status::no_display})
    EXPECT_TRUE(items.contains(std::to_string(status))) << "exit status " << status;
}

TEST(InstalledData, CarryTheVersionOfTheBuild) {
  const std::string version = TOBRELIN_VERSION;
  EXPECT_TRUE(slurp("debian/changelog").starts_with("tobrelin (" + version + ")"))
      << "debian/changelog must start with the version " << version;
  const auto man = man_lines();
  ASSERT_FALSE(man.empty());
  bool titled = false;
  for (const std::string& line : man)
    if (line.starts_with(".TH ")) titled = line.find("\"Tobrelin " + version + "\"") != std::string::npos;
  EXPECT_TRUE(titled) << "the manual page's .TH line must name Tobrelin " << version;
  const std::string metainfo = slurp("data/org.tobrelin.Tobrelin.metainfo.xml");
  EXPECT_NE(metainfo.find("<releases>\n    <release version=\"" + version + "\""), std::string::npos)
      << "the newest release in the software-centre data must be " << version;
}

}  // namespace
