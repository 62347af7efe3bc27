// DOS and the run-time library as the program calls them: standard output, exit,
// string upper-casing, the program segment prefix, far pointers into conventional
// memory, and software interrupts.
//
// Everything that runs on the emulated machine, the program and these services, lives
// in namespace dos, so that the machine's printf, puts and exit are the ones the
// program's calls find, not the host C library's.
#pragma once

#include <cstdint>

namespace dos {

// Standard output: the bytes go to the process's standard output unchanged and are
// shown on the text screen.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int puts(const char* s);

// Ends the program with the low 8 bits of `status` as its exit status.
[[noreturn]] void exit(int status);

// Upper-cases the letters a to z of `s` in place; nothing else changes.
char* strupr(char* s);

// Segment of the program segment prefix, the 256 bytes DOS places before the program.
// The program's code segment follows it at _psp + 0x10.
extern unsigned _psp;

// A 16-bit word of conventional memory, read and written as one access.
class far_word {
 public:
  explicit far_word(std::uint32_t linear) : linear_(linear) {}
  operator unsigned() const;  // NOLINT(google-explicit-constructor): reads like a word
  far_word& operator=(unsigned value);

 private:
  std::uint32_t linear_;
};

// A far pointer to 16-bit words: segment and offset, as the machine forms addresses
// (segment * 16 + offset, wrapping at 1 MiB).
struct far_ptr {
  unsigned seg = 0;
  unsigned off = 0;
  far_word operator[](int index) const;
  far_word operator*() const { return (*this)[0]; }
};

far_ptr MK_FP(unsigned seg, unsigned off);
inline unsigned FP_SEG(far_ptr p) { return p.seg; }
inline unsigned FP_OFF(far_ptr p) { return p.off; }

// The registers a far routine is entered with. A driver that calls a routine of the
// program "at interrupt time" fills them in and calls it on the program's thread,
// inside the machine's wait for input (see pc/host.h).
struct CPU {
  unsigned short ax, bx, cx, dx, si, di, cs, ds, es;
};
using far_routine = void (*)(const CPU& entry);

// The far address of a routine of the program: its code segment and an offset that
// the machine assigns the first time the routine's address is taken.
unsigned FP_SEG(far_routine routine);
unsigned FP_OFF(far_routine routine);

// Register blocks for software interrupts.
struct WORDREGS {
  unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
struct REGS {
  WORDREGS x;
};
struct SREGS {
  unsigned short es, cs, ss, ds;
};

// Issues software interrupt `intno` with the registers of `in`, leaving the registers
// after it in `out`; returns out->x.ax. Interrupt 0x33 reaches the mouse driver; an
// interrupt with no handler returns at once with the registers unchanged.
int int86(int intno, REGS* in, REGS* out);
int int86x(int intno, REGS* in, REGS* out, SREGS* segs);

}  // namespace dos
