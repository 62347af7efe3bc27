// The files installed beside the program say what the program does: the manual page
// documents every machine setting of --help, every option word and every exit status,
// and the manual page, the software-centre data and the Debian changelog carry the
// version of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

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

// Text between `from` and the first `to` after it, as words with single spaces: lines
// of roff lose their macro (".B ", ".PP"), quotes and dashes are read as typed, and
// Markdown loses its emphasis.
std::string section_words(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t begin = text.find(from);
  EXPECT_NE(begin, std::string::npos) << from;
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find(to, begin + from.size());
  std::string words;
  for (std::string line : testing_support::lines_of(text.substr(begin + from.size(), end - begin - from.size()))) {
    if (line.starts_with(".")) line.erase(0, std::min(line.find(' '), line.size()));
    words += line + ' ';
  }
  const std::pair<std::string, std::string> marks[] = {
      {"\\(lq", "\""}, {"\\(rq", "\""}, {"\\-", "-"}, {"**", ""}, {"`", ""}};
  for (const auto& [mark, plain] : marks)
    for (std::size_t at = words.find(mark); at != std::string::npos; at = words.find(mark, at + plain.size()))
      words.replace(at, mark.size(), plain);
  std::string single;
  for (const char c : words)
    if (c != ' ' || (!single.empty() && single.back() != ' ')) single += c;
  return single;
}

// The manual page and the README tell the child lock in the same words: how to leave
// it, what a drawing's end does in it, and what it tells on the screen.
TEST(ManualPage, TellsOfTheChildLockAsTheReadmeDoes) {
  const std::string man = section_words(slurp("data/tobrelin.6"), ".SH \"CHILD LOCK\"", "\n.PP\nThe system still");
  const std::string readme = section_words(slurp("README.md"), "### Child lock", "What the system still lets");
  // Long sentences are split over string literals on purpose.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  for (const char* said : {
           "Super, Alt+Tab, Alt+F4, Alt+Space and Ctrl+Esc go to the drawing and not to the desktop",
           "minimised, hidden or covered from outside, it takes itself back at once.",
           "The close button does nothing.",
           "Q U ends a drawing as everywhere: the six-page closing notice follows (a key a page), then a new run "
           "begins with its run-options screen, and the seventh key starts a new drawing.",
           "To leave, hold Ctrl+Alt+Q for two seconds",
           "status 5",
           "a notice with a bar over the picture shows how long is left, and letting go earlier leaves the lock on.",
           "The program's own text screens say \"Hit QU to exit program\", which does not leave the lock: when the "
           "lock starts, and on each run-options screen and closing page, a notice says \"Child lock: hold "
           "Ctrl+Alt+Q for two seconds to leave\" for a few seconds.",
           "A run that cannot draw (an error report) is not started again: its screen stays until a key.",
           "One child lock at a time runs for a user on a display: a second one says so in one line and ends",
           "status 2",
       }) {  // NOLINTEND(bugprone-suspicious-missing-comma)
    EXPECT_NE(man.find(said), std::string::npos) << "the manual page's CHILD LOCK does not say: " << said;
    EXPECT_NE(readme.find(said), std::string::npos) << "the README's Child lock does not say: " << said;
  }
  EXPECT_EQ(man.find("starts again at once"), std::string::npos) << "a drawing that ends does not start again at once";
  // Chosen from the menu, the lock's name says how to leave it.
  EXPECT_NE(slurp("data/org.tobrelin.Tobrelin.desktop")
                .find("\n[Desktop Action lock]\nName=Child lock (to leave, hold Ctrl+Alt+Q for two seconds)\n"),
            std::string::npos);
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
