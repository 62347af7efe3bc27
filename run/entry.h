// The program's entry point, all a host needs of the program: a host runs it on a
// machine with pc::run_program and never sees the program's other headers.
#pragma once

namespace dos {

// Reads the option and runs the stages of a run. Ends the program through exit (it
// does not return).
int main(int argc, char* argv[]);

}  // namespace dos
