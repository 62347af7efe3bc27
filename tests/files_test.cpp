// What the tobrelin command leaves on disk when its files or its input are odd or
// hostile: each case runs the command in a folder of its own and checks the status,
// the one-line message, that every older file is as it was (unless the case replaces
// it), and that no other name (a temporary file) is left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/files/output_file.h"
#include "hosts/files/process.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that PNG bytes arrive unaltered. A file that cannot be opened gives the same
// empty string as an empty file, so a caller that must tell the two apart has to check for the
// name as well, as the snapshots do.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What one shell text did. The err text is copied out of the io folder, so it stays valid when a
// later call overwrites the files there.
struct Outcome {
  // The exit status of the whole shell text, or -1 when the shell itself did not exit normally.
  int status = -1;
  std::string err;
};

// Runs the shell text `command` in `dir`, with $T naming the tobrelin command; its
// standard error is kept apart from `dir`, in `io`.
Outcome shell(const fs::path& dir, const fs::path& io, const std::string& command) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes
  // command.sh before sh reads it. The paths stand in single quotes, so neither may contain one. T
  // is a plain shell variable and is not exported: a nested sh does not see it, which is why
  // SIGNALLED_RUN hands the command over as $0.
  std::ofstream(io / "command.sh") << "cd '" << dir.string() << "' || exit 99\nT='" << TOBRELIN_EXE << "'\n"
                                   << command << "\n";
  // Standard output goes to a file in io that no test reads. Each call truncates out and err, so
  // nothing carries over from the call before, and none of the three helper files can show up in a
  // snapshot of the case folder.
  const std::string line =
      "sh '" + (io / "command.sh").string() + "' >'" + (io / "out").string() + "' 2>'" + (io / "err").string() + "'";
  // This is a wait status, not an exit code, so it has to be unpacked. A command killed by a
  // signal inside the script still counts as a normal exit here, because sh turns the signal into
  // an exit status of its own.
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(io / "err")};
}

// The names in `dir`, and the contents of its regular files (links not followed).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // Keyed and sorted by name, so two snapshots compare equal whatever order the system lists the
  // folder in.
  std::map<std::string, std::string> files;
  // Lists hidden names too, which is how a leftover temporary file is found, but does not go down
  // into subfolders; a caller interested in one takes a second snapshot of it.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The link test is needed because is_regular_file follows links, and a link would otherwise be
    // recorded with its target's contents. Links, FIFOs, devices and folders all get the same
    // placeholder. That avoids blocking on a FIFO, but a change from one such kind to another is
    // not seen here, so rows that care test it in their check text.
    files[name] = entry.is_regular_file() && !entry.is_symlink() ? slurp(entry.path()) : "(not a regular file)";
  }
  return files;
}

// One row of the table: setup, run and check are separate shell scripts run one after the other in
// the same folder, and the remaining fields say what the run must report and leave behind.
struct Case {
  // Also the source of the test's name, so two rows must still differ once case_name has reduced
  // them to letters, digits and underscores.
  const char* name;
  // Must exit with 0. An empty text does, since the script then ends with the assignment to T.
  const char* setup;  // shell text run in the folder first
  // The status that counts is that of the last command, so a pipeline needs care: its status is
  // that of the final cat, and the pipe row therefore saves the command's own in a file and exits
  // with it. SIGNALLED_RUN polls up to about 400 times with 0.05 s sleeps, some 20 seconds, and
  // then sends the signal even if no trace was seen.
  const char* run;    // shell text that runs "$T"
  // Signal rows write this as 128 plus the signal number, the way sh reports a killed command:
  // SIGTERM, number 15, gives 143.
  int status;
  // With a text here, standard error must contain it and also be exactly one line with the
  // command's prefix. The row that closes standard error leaves it empty although its status is 3,
  // as no message can reach the err file.
  const char* gist;                   // in the one line on standard error; "" for none at all
  // Covers what a snapshot cannot show, such as links, permissions and what a new file contains;
  // "true" where nothing more is asked.
  const char* check;                  // shell text, true when the folder is right afterwards
  // Each of these must exist after the run, and a new name not listed here fails the row. This
  // includes helper files that the run text makes itself, such as pid or got.bin.
  std::vector<std::string> creates;   // names new in the folder afterwards
  // The contents of these must differ after the run. When a screenshot goes through a link, the
  // name listed is the target's, because the link itself keeps its placeholder.
  std::vector<std::string> replaces;  // older files whose contents change
};

// A run that writes a screenshot once the drawing screen is up, then ends the program.
#define SHOT(path) "\"$T\" --headless '--input=x<Right><shot " path ">QU123456' >/dev/null"

// A traced run that reads its script from the FIFO `script` and is sent signal `sig`
// while it waits for the next key, once its trace is being written (a descriptor on a
// file in the folder: the unnamed "#inode" or the hidden ".t.txt..." name). It runs in
// the foreground, as a shell started in the background would ignore SIGINT; the shell's
// own word on the signal goes to /dev/null, the command's standard error stays.
#define SIGNALLED_RUN(sig)                                                                                      \
  "here=$(pwd -P); (exec 3>script; printf 'x<Right>' >&3; i=0;"                                                 \
  " until [ -s pid ] && ls -l /proc/$(cat pid)/fd 2>/dev/null | grep -q \" $here/[.#]\"; do"                    \
  " i=$((i+1)); [ $i -gt 400 ] && break; sleep 0.05; done;"                                                     \
  " kill -" sig                                                                                                 \
  " \"$(cat pid)\"; while kill -0 \"$(cat pid)\" 2>/dev/null; do sleep 0.05; done) & "                          \
  "sh -c 'echo $$ >pid; exec \"$0\" --headless --trace=t.txt --input-file=script 2>&3' \"$T\" 3>&2 2>/dev/null" \
  " >/dev/null"

// Script positions in the messages count from 1 and point at the '<' of the item: in x<shot
// a.png>QU<Nope> the x is column 1, the shot item fills 2 to 13, Q and U are 14 and 15, so the
// unknown item is at 16. The full disk rows ignore XFSZ first, and the command inherits that; a
// write past the prlimit size then fails with "File too large" instead of killing the process.
const Case kCases[] = {
    {"a link at the old temporary name",
     "echo precious >precious.txt; ln -s precious.txt pic.png.part",
     SHOT("pic.png"),
     0,
     "",
     "[ -L pic.png.part ] && [ -f pic.png ] && [ ! -L pic.png ]",
     {"pic.png"},
     {}},
    {"a regular file at the old temporary name",
     "echo note >note.png.part",
     SHOT("note.png"),
     0,
     "",
     "[ -f note.png ]",
     {"note.png"},
     {}},
    {"a device node is written to, not replaced",
     "mknod null c 1 3 2>/dev/null || ln -s /dev/null null",
     SHOT("null"),
     0,
     "",
     "[ -c null ]",
     {},
     {}},
    {"a full device",
     "",
     SHOT("/dev/full"),
     4,
     "cannot write screenshot /dev/full: No space left on device",
     "[ -c /dev/full ]",
     {},
     {}},
    {"/dev/stdout into a file",
     "",
     "\"$T\" --headless '--input=x<shot /dev/stdout>QU123456' >out.bin",
     0,
     "",
     "[ -f out.bin ] && grep -q PNG out.bin",
     {"out.bin"},
     {}},
    {"/dev/stdout into a pipe",
     "",
     "{ \"$T\" --headless '--input=x<shot /dev/stdout>QU123456'; echo $? >status; } | cat >out.bin; "
     "exit \"$(cat status)\"",
     0,
     "",
     "grep -q PNG out.bin",
     {"out.bin", "status"},
     {}},
    {"a FIFO is written to, not replaced",
     "mkfifo f",
     "cat f >got.bin & \"$T\" --headless '--input=x<shot f>QU123456' >/dev/null; s=$?; wait; exit $s",
     0,
     "",
     "[ -p f ] && grep -q PNG got.bin",
     {"got.bin"},
     {}},
    {"a link is followed to its file",
     "echo old >target.png; ln -s target.png link.png",
     SHOT("link.png"),
     0,
     "",
     "[ -L link.png ] && grep -q PNG target.png",
     {},
     {"target.png"}},
    {"a replaced file keeps its permissions",
     "echo old >keep.png; chmod 640 keep.png",
     SHOT("keep.png"),
     0,
     "",
     "[ \"$(stat -c %a keep.png)\" = 640 ] && grep -q PNG keep.png",
     {},
     {"keep.png"}},
    {"a folder", "", SHOT("."), 4, "cannot write screenshot .: it is a folder", "true", {}, {}},
    {"a link to a file in a missing folder",
     "ln -s no/such/x.png l.png",
     SHOT("l.png"),
     4,
     "cannot write screenshot l.png: it is a link to no/such/x.png, whose folder no/such does not exist",
     "[ -L l.png ]",
     {},
     {}},
    {"a missing folder", "", SHOT("no/such/x.png"), 4, "the folder no/such does not exist", "true", {}, {}},
    {"a full disk: the screenshot",
     "echo older >full.png",
     "trap '' XFSZ; prlimit --fsize=200 \"$T\" --headless '--input=x<shot full.png>QU123456' >/dev/null",
     4,
     "cannot write screenshot full.png: File too large",
     "true",
     {},
     {}},
    {"a full disk: the trace",
     "echo older >t.txt",
     "trap '' XFSZ; prlimit --fsize=600 \"$T\" --headless --trace=t.txt --input=xQU123456 >/dev/null",
     4,
     "cannot write trace t.txt: File too large",
     "true",
     {},
     {}},
    {"the trace on a full device",
     "",
     "\"$T\" --headless --trace=/dev/full --input=xQU123456 >/dev/null",
     4,
     "cannot write trace /dev/full: No space left on device",
     "true",
     {},
     {}},
    {"the trace and a screenshot name one file",
     "echo old >X",
     "\"$T\" --headless --trace=X '--input=x<shot X>QU123456'",
     2,
     "the screenshot X is the same file as the trace X",
     "true",
     {},
     {}},
    {"two screenshots name one file",
     "",
     "\"$T\" --headless '--input=x<shot a.png><Right><shot ./a.png>QU123456'",
     2,
     "the screenshot ./a.png is the same file as the screenshot a.png",
     "true",
     {},
     {}},
    {"the trace is the script",
     "printf xQU123456 >s.txt",
     "\"$T\" --headless --input-file=s.txt --trace=s.txt",
     2,
     "the trace s.txt is the same file as the input file s.txt",
     "true",
     {},
     {}},
    {"a screenshot through a link is the script",
     "printf 'x<shot l.txt>QU123456' >s.txt; ln -s s.txt l.txt",
     "\"$T\" --headless --input-file=s.txt",
     2,
     "the screenshot l.txt is the same file as the input file s.txt",
     "true",
     {},
     {}},
    {"a script from a pipe names the trace",
     "",
     "printf 'x<shot t.txt>QU123456' | \"$T\" --headless --trace=t.txt --input-file=- >/dev/null",
     2,
     "the screenshot t.txt is the same file as the trace t.txt",
     "[ -f t.txt ]",
     {"t.txt"},
     {}},
    {"standard input's script is the trace",
     "printf xQU123456 >s.txt",
     "\"$T\" --headless --input-file=- --trace=s.txt <s.txt",
     2,
     "the trace s.txt is the same file as standard input",
     "true",
     {},
     {}},
    {"/dev/stdin as the script is the trace",
     "printf xQU123456 >s.txt",
     "\"$T\" --headless --input-file=/dev/stdin --trace=s.txt <s.txt",
     2,
     "the trace s.txt is the same file as standard input",
     "true",
     {},
     {}},
    {"standard input's script names itself for a screenshot",
     "printf 'x<shot s.txt>QU123456' >s.txt",
     "\"$T\" --headless --input-file=- <s.txt",
     2,
     "the screenshot s.txt is the same file as standard input",
     "true",
     {},
     {}},
    {"a piped script's screenshot is standard input, refused at the item",
     "echo mine >i.txt",
     "printf 'x<shot i.txt>QU123456' | \"$T\" --headless --input-file=/dev/fd/3 3<&0 <i.txt >/dev/null",
     2,
     "the screenshot i.txt is the same file as standard input",
     "true",
     {},
     {}},
    {"the trace through /dev/stdin",
     "printf xQU123456 >s.txt",
     "\"$T\" --headless --input-file=- --trace=/dev/stdin 0<>s.txt",
     2,
     "the trace /dev/stdin is the same file as standard input",
     "true",
     {},
     {}},
    {"the trace through an inherited descriptor",
     "printf xQU123456 >s.txt",
     "\"$T\" --headless --input-file=s.txt --trace=/proc/self/fd/3 3<>s.txt",
     2,
     "the trace /proc/self/fd/3 is the same file as the input file s.txt",
     "true",
     {},
     {}},
    {"no window: the trace is not touched",
     "echo good >good.txt",
     "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 \"$T\" --trace=good.txt",
     6,
     "window",
     "true",
     {},
     {}},
    {"a folder as the script",
     "",
     "\"$T\" --headless --input-file=/tmp",
     2,
     "cannot read input file /tmp: it is a folder",
     "true",
     {},
     {}},
    {"a script that cannot be read",
     "",
     "\"$T\" --headless --input-file=/proc/self/mem",
     2,
     "cannot read input file /proc/self/mem: Input/output error",
     "true",
     {},
     {}},
    {"a folder as standard input",
     "",
     "\"$T\" --headless --input-file=- </tmp",
     2,
     "cannot read standard input: it is a folder",
     "true",
     {},
     {}},
    {"standard input closed",
     "",
     "\"$T\" --headless --input-file=- <&-",
     2,
     "cannot read standard input: it is closed",
     "true",
     {},
     {}},
    {"an endless script of zeros",
     "",
     "\"$T\" --headless --input-file=/dev/zero",
     2,
     "script line 1, column 1: no key types the character code 0",
     "true",
     {},
     {}},
    {"an endless item from a pipe",
     "",
     "{ printf 'x<'; yes a | tr -d '\\n'; } | \"$T\" --headless --input-file=- >/dev/null",
     2,
     "script line 1, column 2: an item longer than 1 MB",
     "true",
     {},
     {}},
    {"an endless typeahead from a pipe",
     "",
     "{ printf 'x\\n<typeahead>'; yes a; } | \"$T\" --headless --input-file=- >/dev/null",
     2,
     "script line 2, column 1: <typeahead> longer than 1 MB",
     "true",
     {},
     {}},
    {"an unclosed '<' before another item",
     "",
     "\"$T\" --headless '--input=x<QU<Enter>'",
     2,
     "script line 1, column 2: '<' without a closing '>'",
     "true",
     {},
     {}},
    {"an unclosed <typeahead>",
     "",
     "\"$T\" --headless '--input=x\n<typeahead>abcQU'",
     2,
     "script line 2, column 1: <typeahead> without </typeahead>",
     "true",
     {},
     {}},
    {"a number too large",
     "",
     "\"$T\" --headless '--input=<move 2147483648 0>'",
     2,
     "script line 1, column 1: <move X Y>: 2147483648 is too large",
     "true",
     {},
     {}},
    {"a setting without its value", "", "\"$T\" --adapter --headless", 2, "--adapter needs =NAME", "true", {}, {}},
    {"a newline inside an item",
     "",
     "\"$T\" --headless '--input=x<shot a\nb.png>QU123456'",
     2,
     "script line 1, column 2: '<' without a closing '>' on its line",
     "true",
     {},
     {}},
    {"SIGINT during a traced run",
     "echo old >t.txt; mkfifo script",
     SIGNALLED_RUN("INT"),
     128 + 2,
     "",
     "[ \"$(cat t.txt)\" = old ]",
     {"pid"},
     {}},
    {"SIGTERM during a traced run",
     "echo old >t.txt; mkfifo script",
     SIGNALLED_RUN("TERM"),
     128 + 15,
     "",
     "[ \"$(cat t.txt)\" = old ]",
     {"pid"},
     {}},
    {"SIGHUP during a traced run",
     "echo old >t.txt; mkfifo script",
     SIGNALLED_RUN("HUP"),
     128 + 1,
     "",
     "[ \"$(cat t.txt)\" = old ]",
     {"pid"},
     {}},
    {"standard output closed: the text screens stay out of the trace",
     "",
     "\"$T\" --headless '--input=x<F1>QU123456' --trace=t.txt >&-",
     0,
     "",
     "\"$T\" --headless '--input=x<F1>QU123456' --trace=ref >/dev/null && cmp -s ref t.txt",
     {"t.txt"},
     {}},
    {"standard error closed: the message stays out of the trace",
     "",
     "\"$T\" --headless --input=x --trace=t.txt 2>&-",
     3,
     "",
     "grep -q '^initgraph' t.txt && ! grep -q tobrelin t.txt",
     {"t.txt"},
     {}},
    {"standard input closed: /dev/stdin is not the trace",
     "",
     "\"$T\" --headless '--input=x<shot /dev/stdin>QU123456' --trace=t.txt <&- >/dev/null",
     0,
     "",
     "grep -q '^initgraph' t.txt && ! grep -q PNG t.txt",
     {"t.txt"},
     {}},
    {"standard output a pipe that nobody reads",
     "mkfifo p",
     "{ exec 3<p; } & exec 4>p; wait; \"$T\" --headless --input=xQU123456 >&4",
     4,
     "cannot write standard output: Broken pipe",
     "true",
     {},
     {}},
    {"standard output on a full device",
     "",
     "\"$T\" --headless --input=xQU123456 >/dev/full",
     4,
     "cannot write standard output: No space left on device",
     "true",
     {},
     {}},
    {"the help text on a full device",
     "",
     "\"$T\" --help >/dev/full",
     4,
     "cannot write standard output: No space left on device",
     "true",
     {},
     {}},
    {"a script fault stops the run before any file is written",
     "",
     "\"$T\" --headless --trace=t.txt '--input=x<shot a.png>QU<Nope>'",
     2,
     "script line 1, column 16: unknown item <Nope>",
     "true",
     {},
     {}},
};

// Rows are shown by name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FileCases : public testing::TestWithParam<Case> {};

// Takes one row through setup, snapshot, run, snapshot and check. Only a failed setup ends the
// test early; the later expectations go on after a failure, so one run shows everything that is
// wrong with a row.
TEST_P(FileCases, StatusMessageAndWhatIsLeftOnDisk) {
  {
    const Case& c = GetParam();
    const fs::path dir = testing_support::fresh_temp_dir("case");
    // A folder of its own for the script and its output, so that they are not counted among the
    // files the command left.
    const fs::path io = testing_support::fresh_temp_dir("io");
    ASSERT_EQ(shell(dir, io, c.setup).status, 0) << c.setup;
    // Taken after the setup, so the files made there count as older files and are not listed in
    // creates.
    const auto before = snapshot(dir);

    const Outcome r = shell(dir, io, c.run);
    EXPECT_EQ(r.status, c.status) << r.err;
    // Needs its own branch, because searching for an empty text succeeds in any message and would
    // let unexpected output pass.
    if (c.gist[0] == '\0') {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.gist), std::string::npos) << r.err;
      // The first newline must be the last character: "tobrelin: x" with its newline has 12
      // characters and the newline at index 11. An empty text would pass that half, since size() -
      // 1 wraps round to npos, and is caught by starts_with.
      EXPECT_TRUE(r.err.starts_with("tobrelin: ") && r.err.find('\n') == r.err.size() - 1) << "one line: " << r.err;
    }

    // Must come before the check text runs, because a check may create files itself: the row with
    // standard output closed writes a second trace named ref.
    const auto after = snapshot(dir);
    std::set<std::string> expected_names;
    for (const auto& [name, contents] : before) expected_names.insert(name);
    expected_names.insert(c.creates.begin(), c.creates.end());
    std::set<std::string> names;
    for (const auto& [name, contents] : after) names.insert(name);
    // Comparing whole sets catches a lost older file as well as an extra name.
    EXPECT_EQ(names, expected_names) << "no temporary file or other name may be left";
    for (const auto& [name, contents] : before) {
      const bool replaced = std::find(c.replaces.begin(), c.replaces.end(), name) != c.replaces.end();
      // A vanished name has already failed the comparison of names above; at() would throw for it
      // and end the test before the other files are compared.
      if (!after.contains(name)) continue;
      if (replaced) {
        EXPECT_NE(after.at(name), contents) << name << " was not replaced";
      } else {
        // Also applies to the placeholders, so a link or FIFO that was turned into a regular file
        // shows up as changed.
        EXPECT_EQ(after.at(name), contents) << name << " changed";
      }
    }
    EXPECT_EQ(shell(dir, io, c.check).status, 0) << c.check;
    fs::remove_all(dir);
    fs::remove_all(io);
  }
}

// Each row a test of its own, named after it.
std::string case_name(const testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only letters, digits and underscores in a test name. Each run of other
  // characters becomes one underscore, and none is kept at either end: "/dev/stdout into a file"
  // becomes dev_stdout_into_a_file, its first slash being dropped because the name is still empty.
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    const char ch = *p;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
      name += ch;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// Takes its rows straight from the table, so a new case needs only a new entry there.
INSTANTIATE_TEST_SUITE_P(Rows, FileCases, testing::ValuesIn(kCases), case_name);

// A signal that ends a process in the middle of a write: the old file stays, nothing
// else is left, and the process ends as by the signal. A file system without unnamed
// files (O_TMPFILE) gives the file its hidden name from the start, which the signal
// handler removes; with them, even SIGKILL leaves nothing.
struct Interruption {
  // Used unchanged as the test name, so it may hold only letters, digits and underscores.
  const char* name;
  int signal_number;
  // Whether the child may use an unnamed file, and so how many names it must find in the folder in
  // mid-write.
  bool unnamed;
};

void PrintTo(const Interruption& c, std::ostream* out) { *out << c.name; }

class SignalDuringAWrite : public testing::TestWithParam<Interruption> {};

// The child opens the target, writes part of it and signals itself; the parent then looks at how
// the child ended and at the folder. The child reports through its exit status: 90 for a failed
// open, 92 or 93 for a wrong number of names, 91 if it outlived the signal.
TEST_P(SignalDuringAWrite, LeavesTheOldFileAndNothingElse) {
  const Interruption& c = GetParam();
  const fs::path dir = testing_support::fresh_temp_dir("signal");
  const fs::path target = dir / "t.txt";
  std::ofstream(target) << "old";
  const pid_t child = ::fork();
  // A failed fork gives -1, and waitpid would take that as a request for any child.
  ASSERT_GE(child, 0);
  // The child has to end by the signal or by _exit. Returning from here would carry on with the
  // test program in a second process, and a failed assertion would be recorded only in the child's
  // copy.
  if (child == 0) {
    hosts::prepare_process();
    // Set before the open, which depends on it, and in the child alone, so the parent and the
    // later rows keep their own setting.
    hosts::OutputFile::allow_unnamed_files(c.unnamed);
    hosts::OutputFile file;
    // An empty text from open means success.
    if (!file.open(target.string()).empty()) ::_exit(90);
    std::fputs("new", file.stream());
    // Without the flush the three bytes could still sit in the stream's buffer, and the signal
    // would not fall in the middle of a write to the file.
    std::fflush(file.stream());
    int names = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++names;
    // With an unnamed file only t.txt is listed, so 1; with a hidden name there is that one too,
    // so 2. This proves that the row really exercises the kind of file it is named for.
    if (names != (c.unnamed ? 1 : 2)) ::_exit(c.unnamed ? 93 : 92);  // 93: no unnamed files here
    ::kill(::getpid(), c.signal_number);
    ::_exit(91);
  }
  int raw = 0;
  ASSERT_EQ(::waitpid(child, &raw, 0), child);
  // Comes before the signal assertion, which would otherwise report a file system lacking the
  // feature as a failure.
  if (WIFEXITED(raw) && WEXITSTATUS(raw) == 93) GTEST_SKIP() << "this file system has no unnamed files";
  // Any other exit status of the child ends up here and is printed, which tells which of its steps
  // went wrong.
  ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << (WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
  // The process must die of the signal itself, not exit with a number that imitates it, so that
  // whoever waits for it can see the cause.
  EXPECT_EQ(WTERMSIG(raw), c.signal_number);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"t.txt"});
  EXPECT_EQ(slurp(target), "old");
  fs::remove_all(dir);
}

// SIGKILL cannot be caught, so no handler could remove a hidden name; it is paired only with the
// unnamed kind.
INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringAWrite,
                         testing::Values(Interruption{"SIGINT_hidden_name", SIGINT, false},
                                         Interruption{"SIGTERM_hidden_name", SIGTERM, false},
                                         Interruption{"SIGHUP_hidden_name", SIGHUP, false},
                                         Interruption{"SIGTERM_unnamed", SIGTERM, true},
                                         Interruption{"SIGKILL_unnamed", SIGKILL, true}),
                         [](const testing::TestParamInfo<Interruption>& row) { return row.param.name; });

// A file the user may not write is refused, as is a trace there, and so is a file the
// user may write in a folder they may not (the new file is made beside it). The check
// is the system's own (as root every file is writable), so these run as another user.
TEST(FileRefusals, AFileTheUserMayNotWriteIsLeftAsItWas) {
  // Stays empty for an ordinary user. Otherwise it is put in front of the command in each run,
  // hence the space at its end.
  std::string as_user;
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "running as root without setpriv";
    // Dropping the extra groups matters too, as write permission could otherwise come through one
    // of them.
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const fs::path dir = testing_support::fresh_temp_dir("read-only");
  const fs::path io = testing_support::fresh_temp_dir("read-only-io");
  // The other user must be able to create files in the case folder; otherwise the refusals for
  // ro.png and ro.txt could be caused by the folder and not by the files' own mode.
  fs::permissions(dir, fs::perms::all);
  fs::permissions(io, fs::perms::all);
  // Sets up the two opposite situations: read-only files in a folder open to all, where putting a
  // new file in their place would be possible, and a writable file in a folder that is about to be
  // closed. The steps are joined with && so that a failure in any of them shows in the status.
  ASSERT_EQ(shell(dir, io,
                  "echo mine >ro.png && echo mine >ro.txt && chmod 444 ro.png ro.txt && mkdir shut && "
                  "echo mine >shut/w.png && chmod 666 shut/w.png")
                .status,
            0);
  // Only root can give files away. With the user as owner, it is the mode 444 that forbids
  // writing, while the folder shut keeps its old owner and stays closed to the user.
  if (!as_user.empty()) {
    ASSERT_EQ(shell(dir, io, "chown 65534:65534 ro.png ro.txt shut/w.png").status, 0);
  }
  // Done last, since an ordinary user could not have created w.png in a folder of mode 555.
  ASSERT_EQ(shell(dir, io, "chmod 555 shut").status, 0);
  const auto before = snapshot(dir);
  // The snapshot of the outer folder shows shut only as a placeholder, so its contents need one of
  // their own.
  const auto shut_before = snapshot(dir / "shut");
  // Each run is paired with its complete message, without the common prefix and the newline.
  const std::pair<std::string, std::string> runs[] = {
      {as_user + "\"$T\" --headless '--input=x<shot ro.png>QU123456' >/dev/null",
       "cannot write screenshot ro.png: this user may not write the file, so it was left as it was"},
      {as_user + "\"$T\" --headless --trace=ro.txt --input=xQU123456 >/dev/null",
       "cannot write trace ro.txt: this user may not write the file, so it was left as it was"},
      {as_user + "\"$T\" --headless '--input=x<shot shut/w.png>QU123456' >/dev/null",
       "cannot write screenshot shut/w.png: this user may not write in the folder shut, so the file was left as it "
       "was"},
  };
  for (const auto& [run, message] : runs) {
    const Outcome r = shell(dir, io, run);
    EXPECT_EQ(r.status, 4) << run << ": " << r.err;
    // Compares the entire text, unlike the table rows, which look for a part of it.
    EXPECT_EQ(r.err, "tobrelin: " + message + "\n");
    // Equal maps mean the same names and the same contents, so this also rules out a leftover
    // temporary file.
    EXPECT_EQ(snapshot(dir), before) << run;
    EXPECT_EQ(snapshot(dir / "shut"), shut_before) << run;
  }
  // An ordinary user cannot delete w.png while the folder is closed for writing, and remove_all
  // would throw.
  fs::permissions(dir / "shut", fs::perms::all);
  fs::remove_all(dir);
  fs::remove_all(io);
}

}  // namespace
