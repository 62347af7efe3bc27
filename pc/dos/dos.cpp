// DOS and run-time library services for the program.
#include "pc/dos/dos.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos/memory.h"
#include "pc/machine.h"
#include "pc/mouse/driver.h"

namespace dos {

unsigned _psp = pc::DosMemory::kPspSegment;

// The text is formatted twice: first without a buffer to learn its length, then into one of that
// size. The first pass uses up args, so the second needs its own copy.
int printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  std::vector<char> text(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  // The length is passed explicitly, leaving out the terminator that vsnprintf adds.
  pc::machine().write_stdout(std::string_view(text.data(), static_cast<std::size_t>(n)));
  return n;
}

int puts(const char* s) {
  std::string line(s);
  line += '\n';
  pc::machine().write_stdout(line);
  return 0;
}

// Leaves by exception, so the stack unwinds up to whoever catches it. Only the low 8 bits count:
// -1 becomes 255 and 256 becomes 0.
void exit(int status) { throw pc::ProgramExit{status & 0xFF}; }

char* strupr(char* s) {
  for (char* p = s; *p != '\0'; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  return s;
}

// Memory is read at each conversion, so a loop testing the same word sees values stored meanwhile.
far_word::operator unsigned() const { return pc::machine().memory().word(linear_); }

far_word& far_word::operator=(unsigned value) {
  pc::machine().memory().set_word(linear_, static_cast<std::uint16_t>(value));
  return *this;
}

far_word far_ptr::operator[](int index) const {
  // The index counts 16-bit words, and the offset wraps within its segment: offset 0xFFFE with
  // index 1 gives 0.
  return far_word(pc::DosMemory::linear(seg, (off + 2u * static_cast<unsigned>(index)) & 0xFFFFu));
}

far_ptr MK_FP(unsigned seg, unsigned off) { return far_ptr{seg & 0xFFFFu, off & 0xFFFFu}; }

unsigned FP_SEG(far_routine) { return pc::DosMemory::code_segment(); }
unsigned FP_OFF(far_routine routine) { return pc::machine().memory().offset_of(routine); }

int int86x(int intno, REGS* in, REGS* out, SREGS* segs) {
  pc::machine().note_activity();
  // Working on a copy leaves the input registers unchanged; for interrupts other than 0x33 the
  // copy goes out as it came.
  REGS r = *in;
  if (intno == 0x33) pc::machine().mouse().interrupt(r, segs != nullptr ? segs->es : 0u);
  *out = r;
  return out->x.ax;
}

int int86(int intno, REGS* in, REGS* out) { return int86x(intno, in, out, nullptr); }

}  // namespace dos
