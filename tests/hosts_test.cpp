// The headless host's script language, the machine settings of the command line, and
// whole runs of the tobrelin command with a screenshot and a trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "hosts/files/png.h"
#include "hosts/headless/script.h"
#include "hosts/options.h"
#include "tests/support.h"

namespace {

using hosts::ScriptItem;

// Parses a whole script that the test expects to be sound. A fault is recorded with ADD_FAILURE,
// which does not stop the test, and an empty list comes back, so callers assert the number of
// items before they index into it.
std::vector<ScriptItem> parse_ok(const std::string& text) {
  auto parsed = hosts::parse_script(text);
  if (auto* e = std::get_if<hosts::ScriptError>(&parsed)) ADD_FAILURE() << text << ": " << e->message;
  auto* items = std::get_if<std::vector<ScriptItem>>(&parsed);
  return items != nullptr ? *items : std::vector<ScriptItem>{};
}

// The BIOS word of a key item, or 0xFFFF both for an item of another kind and for a key without a
// BIOS code. A wrong item thus fails the comparison instead of throwing, but the two causes look
// the same here.
std::uint16_t key_of(const ScriptItem& item) {
  const auto* k = std::get_if<hosts::KeyItem>(&item);
  return k != nullptr && k->code ? *k->code : 0xFFFF;
}

TEST(Script, TypesCharactersAndNamedKeys) {
  // A doubled '<' types one '<', so in "<<<Enter>" the first two give 0x333C and the third opens
  // the named key. A '>' outside a name types itself, and the line ends "\n" and "\r\n" type
  // nothing, which leaves ten keys.
  const auto items = parse_ok("aQ\n<<<Enter><F1><Up>>5<Alt+x><Ctrl+Left>\r\n");
  const std::vector<std::uint16_t> expected = {0x1E61, 0x1051, 0x333C, 0x1C0D, 0x3B00,
                                               0x4800, 0x343E, 0x0635, 0x2D00, 0x7300};
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(key_of(items[i]), expected[i]) << i;
}

// One named key, with its modifiers, against the BIOS word the PC's keyboard gives
// for it: scan code in the high byte, character in the low (0 for a key with none).
struct ScriptKeyCase {
  // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores; the script text with its "<", "+" and ">" could not serve.
  const char* name;
  const char* script;
  std::uint16_t bios;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing parameter, in
// place of a dump of the struct's bytes.
void PrintTo(const ScriptKeyCase& c, std::ostream* os) { *os << c.name << " " << c.script; }

class ScriptKeys : public ::testing::TestWithParam<ScriptKeyCase> {};

TEST_P(ScriptKeys, TypeTheirBiosWord) {
  const auto items = parse_ok(GetParam().script);
  ASSERT_EQ(items.size(), 1U);
  EXPECT_EQ(key_of(items[0]), GetParam().bios);
}

// A modifier may change either half of the word. With the A key the scan code 0x1E stays and the
// character changes: 0x41 with Shift, 0x01 with Ctrl. Function keys have no character and change
// their scan code instead: Shift+F1 is 0x54 and Shift+F10 is nine higher, 0x5D, while Ctrl starts
// at 0x5E.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, ScriptKeys,
    ::testing::Values(ScriptKeyCase{"ShiftA", "<Shift+a>", 0x1E41}, ScriptKeyCase{"ShiftZ", "<Shift+z>", 0x2C5A},
                      ScriptKeyCase{"ShiftQ", "<Shift+q>", 0x1051}, ScriptKeyCase{"ShiftF1", "<Shift+F1>", 0x5400},
                      ScriptKeyCase{"ShiftF10", "<Shift+F10>", 0x5D00},
                      ScriptKeyCase{"ShiftTab", "<Shift+Tab>", 0x0F00}, ScriptKeyCase{"CtrlA", "<Ctrl+a>", 0x1E01},
                      ScriptKeyCase{"CtrlC", "<Ctrl+c>", 0x2E03}, ScriptKeyCase{"CtrlQ", "<Ctrl+q>", 0x1011},
                      ScriptKeyCase{"CtrlZ", "<Ctrl+z>", 0x2C1A}, ScriptKeyCase{"CtrlF1", "<Ctrl+F1>", 0x5E00},
                      ScriptKeyCase{"CtrlF10", "<Ctrl+F10>", 0x6700}, ScriptKeyCase{"CtrlLeft", "<Ctrl+Left>", 0x7300},
                      ScriptKeyCase{"CtrlRight", "<Ctrl+Right>", 0x7400},
                      ScriptKeyCase{"CtrlHome", "<Ctrl+Home>", 0x7700}, ScriptKeyCase{"CtrlEnd", "<Ctrl+End>", 0x7500},
                      ScriptKeyCase{"CtrlPageUp", "<Ctrl+PageUp>", 0x8400},
                      ScriptKeyCase{"CtrlPageDown", "<Ctrl+PageDown>", 0x7600},
                      ScriptKeyCase{"CtrlEnter", "<Ctrl+Enter>", 0x1C0A}, ScriptKeyCase{"AltX", "<Alt+x>", 0x2D00},
                      ScriptKeyCase{"AltF4", "<Alt+F4>", 0x6B00}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Script, MouseShotsAndTypeahead) {
  const auto items = parse_ok(
      "<move -3 400><click middle><press left><release right><shot a b.png>"
      "<typeahead>ab<F2></typeahead><F11>");
  // The typeahead block counts as one item holding its three key codes, so four mouse items, the
  // shot, the block and F11 make seven.
  ASSERT_EQ(items.size(), 7U);
  const auto& move = std::get<hosts::MoveItem>(items[0]);
  EXPECT_EQ(move.x, -3);
  EXPECT_EQ(move.y, 400);
  const auto& click = std::get<hosts::ButtonItem>(items[1]);
  EXPECT_TRUE(click.press && click.release);
  EXPECT_EQ(click.button, pc::MouseButton::middle);
  EXPECT_FALSE(std::get<hosts::ButtonItem>(items[2]).release);
  EXPECT_FALSE(std::get<hosts::ButtonItem>(items[3]).press);
  EXPECT_EQ(std::get<hosts::ShotItem>(items[4]).path, "a b.png");
  EXPECT_EQ(std::get<hosts::TypeaheadItem>(items[5]).codes, (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x3C00}));
  // Looked at directly, since key_of would give 0xFFFF for an item of the wrong kind too.
  EXPECT_FALSE(std::get<hosts::KeyItem>(items[6]).code.has_value()) << "F11 is typed but gives no BIOS key";
}

TEST(Script, FaultsNameTheirPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab<Enter", "line 1, column 3: '<' without a closing '>'"},
      {"x\n  <Foo>", "line 2, column 3: unknown item <Foo>"},
      {"<move 1>", "needs two whole numbers"},
      {"<move 1 2x>", "needs two whole numbers"},
      {"<click both>", "left, right or middle"},
      {"<shot>", "needs a file name"},
      {"<typeahead>ab", "<typeahead> without </typeahead>"},
      {"</typeahead>", "without <typeahead>"},
      {"<typeahead><move 1 2></typeahead>", "cannot be typed ahead"},
      {"<typeahead><typeahead>", "inside <typeahead>"},
      {"\x01", "no key types the character code 1"},
      {"x<QU<Enter>", "line 1, column 2: '<' without a closing '>'"},
      {"ab\n<shot a\nb.png>", "line 2, column 1: '<' without a closing '>' on its line"},
      {"<move 1 -2147483649>", "-2147483649 is too large"},
      {"<move 1 2 3>", "needs two whole numbers"},
      {"<typeahead><shot a.png></typeahead>", "<shot> inside <typeahead>"},
      {"<Ctrl+Nope>", "unknown item <Ctrl+Nope>"},
  };
  for (const auto& [text, fault] : cases) {
    auto parsed = hosts::parse_script(text);
    const auto* e = std::get_if<hosts::ScriptError>(&parsed);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_NE(e->message.find(fault), std::string::npos) << text << " -> " << e->message;
  }
}

// A source that hands out the script one byte at a time and then fails, as a reading
// that breaks off would.
class TrickleSource final : public hosts::ScriptSource {
 public:
  TrickleSource(std::string text, bool fails) : text_(std::move(text)), fails_(fails) {}
  // Gives a view of one byte and moves on. An empty view means there is no more, and only the text
  // in `fault` tells a broken reading from an ordinary end.
  std::string_view read(std::string& fault) override {
    // The view is made before the cut: std::string::substr would return a temporary string, and
    // the returned view would outlive it. As written it points into text_ and holds as long as
    // this source.
    if (at_ < text_.size()) return std::string_view(text_).substr(at_++, 1);
    if (fails_) fault = "cannot read the pipe: Input/output error";
    return {};
  }

 private:
  std::string text_;
  bool fails_;
  std::size_t at_ = 0;
};

// With one byte per read, "<<", the tags and the typeahead block all arrive in pieces, and the
// reader must still give the same sequence of items as a parse of the whole text.
TEST(Script, ItemsSplitAcrossReadsAndReadFaults) {
  const std::string text = "a<<\n<move -3 400><typeahead>a\nb<F2></typeahead><shot x y.png><Alt+x>";
  const auto whole = parse_ok(text);
  TrickleSource trickle(text, true);
  hosts::ScriptReader reader(trickle);
  for (const ScriptItem& expected : whole) {
    auto next = reader.next();
    ASSERT_TRUE(std::holds_alternative<ScriptItem>(next));
    // Compares only the kind of item, not its contents.
    EXPECT_EQ(std::get<ScriptItem>(next).index(), expected.index());
  }
  auto last = reader.next();
  ASSERT_TRUE(std::holds_alternative<hosts::ScriptError>(last)) << "a read fault is not the end of the script";
  // The source's own words come through unchanged, without the "script line" prefix that faults in
  // the text carry.
  EXPECT_EQ(std::get<hosts::ScriptError>(last).message, "cannot read the pipe: Input/output error");

  // This source ends normally, inside an open block. The sound item before it, x (0x2D78), is
  // still delivered first, and the fault then names column 2, where the block opens.
  TrickleSource cut("x<typeahead>ab", false);
  hosts::ScriptReader cut_reader(cut);
  EXPECT_EQ(key_of(std::get<ScriptItem>(cut_reader.next())), 0x2D78);
  auto fault = cut_reader.next();
  ASSERT_TRUE(std::holds_alternative<hosts::ScriptError>(fault));
  EXPECT_EQ(std::get<hosts::ScriptError>(fault).message, "script line 1, column 2: <typeahead> without </typeahead>");
}

// Puts the program's name in front, as argv[0], so that the tests list only the real arguments.
std::variant<hosts::Options, std::string> parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tobrelin");
  return hosts::parse_options(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, MachineSettingsComeBeforeTheProgramsArguments) {
  // The plain word "cga" ends the machine settings, so the later --adapter=cga goes to the program
  // and the adapter stays ega64.
  auto o = std::get<hosts::Options>(parse({"--adapter=ega64", "--no-mouse", "--text-mode=bw40", "--headless",
                                           "--input=QU", "--trace=t", "cga", "--adapter=cga"}));
  EXPECT_EQ(o.machine.adapter, pc::Adapter::ega64);
  EXPECT_FALSE(o.machine.mouse);
  EXPECT_EQ(o.machine.text_mode, pc::TextMode::bw40);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.input_script, "QU");
  EXPECT_EQ(o.trace_path, "t");
  EXPECT_EQ(o.program_args, (std::vector<std::string>{"cga", "--adapter=cga"}));
  // "--" also ends the settings and is itself dropped; the --help after it is the program's
  // argument and does not set o.help.
  o = std::get<hosts::Options>(parse({"--headless", "--", "--help", "?"}));
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.program_args, (std::vector<std::string>{"--help", "?"}));
}

TEST(CommandLine, BadSettingsAreNamed) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--adapter=hgc"}, "unknown adapter 'hgc'"},       {{"--text-mode=c132"}, "unknown text mode 'c132'"},
      {{"--colour"}, "unknown machine setting --colour"}, {{"--headless=yes"}, "takes no value"},
      {{"--input=a", "--input-file=b"}, "not both"},      {{"--trace"}, "--trace needs =PATH"},
  };
  for (const auto& [args, fault] : cases) {
    const auto r = parse(args);
    const auto* e = std::get_if<std::string>(&r);
    ASSERT_NE(e, nullptr) << args[0];
    EXPECT_NE(e->find(fault), std::string::npos) << *e;
  }
}

// Runs the tobrelin command in `dir` and returns its exit status and outputs.
struct Command {
  // The exit status, or -1 when the shell that ran the command did not exit normally.
  int status;
  std::string out, err;
};

// Standard input is empty unless a file is named, so a run cannot wait at a terminal.
Command tobrelin(const std::string& args, const std::filesystem::path& dir, const std::string& input = "/dev/null") {
  const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
  // The change of folder makes relative paths in `args` land in `dir`. `args` goes to the shell
  // unquoted, so callers must put single quotes around a script with '<' or '>', which would
  // otherwise be redirections.
  const std::string cmd = "cd '" + dir.string() + "' && '" + TOBRELIN_EXE + "' " + args + " >'" + out + "' 2>'" + err +
                          "' <'" + input + "'";
  const int raw = std::system(cmd.c_str());
  const auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // std::system returns a wait status, not the exit status, and it has to be decoded first.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

// Gives each test an own folder, named after the test and removed with its contents afterwards.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::fresh_temp_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(CommandTest, HeadlessRunWritesScreenshotTraceAndStatus) {
  const auto r = tobrelin("--headless --trace=trace.txt '--input=x<Right><shot shot.png>QU123456'", dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  pc::Frame shot;
  // read_png returns its fault as text, so the empty string means success.
  ASSERT_EQ(hosts::read_png((dir / "shot.png").string(), shot), "");
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));
  std::ifstream trace(dir / "trace.txt");
  std::string first;
  std::getline(trace, first);
  EXPECT_EQ(first, "registerbgidriver");
}

TEST_F(CommandTest, FaultsGiveOneLineAndTheirStatus) {
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  // Status 2 stands for a bad setting, script or input file, 3 for a script that ends too early,
  // and 4 for an output that cannot be written. The last case uses the script "x", which alone
  // ends with 3: the trace's fault comes first and gives 4.
  const Case cases[] = {
      {"--frobnicate", 2, "tobrelin: unknown machine setting --frobnicate (see tobrelin --help)\n"},
      {"--headless '--input=<Nope>'", 2, "tobrelin: script line 1, column 1: unknown item <Nope>\n"},
      {"--headless --input=x", 3, "tobrelin: the input script ended while the program waited for input\n"},
      {"--headless --input-file=missing.txt", 2,
       "tobrelin: cannot read input file missing.txt: No such file or directory\n"},
      {"--headless '--input=<shot no/such/dir/x.png>'", 4,
       "tobrelin: cannot write screenshot no/such/dir/x.png: the folder no/such/dir does not exist\n"},
      {"--headless --trace=no/such/t.txt --input=x", 4,
       "tobrelin: cannot write trace no/such/t.txt: the folder no/such does not exist\n"},
  };
  for (const auto& c : cases) {
    const auto r = tobrelin(c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.args;
    // The whole error output is compared, so a second line would fail too.
    EXPECT_EQ(r.err, c.message) << c.args;
  }
  // The failed writes must not have created the missing folders.
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(CommandTest, HelpListsTheSettings) {
  const auto r = tobrelin("--help", dir);
  EXPECT_EQ(r.status, 0);
  for (const char* setting : {"--adapter=", "--no-mouse", "--text-mode=", "--headless",
                              "--input=", "--input-file=", "--trace=", "--lock", "--fullscreen"})
    EXPECT_NE(r.out.find(setting), std::string::npos) << setting;
}

TEST_F(CommandTest, VersionNamesTheProgramAndItsVersion) {
  const auto r = tobrelin("--version", dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("tobrelin ") + TOBRELIN_VERSION + "\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_NE(tobrelin("--version=1", dir).status, 0) << "a flag takes no value";
}

TEST_F(CommandTest, ScriptFromStandardInput) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // command reads it. Its line ends type nothing, and the keys are those of "xQU123456".
  std::ofstream(dir / "script.txt") << "x\nQU\n123456\n";
  // Both runs have the file as standard input, but only "-" asks for it to be read from there.
  for (const char* args : {"--headless --input-file=-", "--headless --input-file=script.txt"}) {
    const auto r = tobrelin(args, dir, (dir / "script.txt").string());
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
  }
  // Five keys after the drawing leave the closing notice waiting for the sixth.
  std::ofstream(dir / "short.txt") << "xQU12345";
  EXPECT_EQ(tobrelin("--headless --input-file=short.txt", dir).status, 3);
}

}  // namespace
