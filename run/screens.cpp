// The grown-up's two text screens: the run-options screen shown before every drawing,
// and the help text that the option "?" asks for instead of a run.
#include "display/display.h"
#include "run/run.h"

namespace dos {

// The first line of both screens: name, version and our notice, within 80 columns so
// that the line breaks that follow it do not leave a blank line.
static const char title[] = " Tobrelin              Version 4.2    Tobrelin is free software to share.";

// Starts with a line break and has none at the end. The formats that print it put another break
// before it, which ends the open line above, so the prompt stands apart after a blank line.
static const char anykey[] = "\nHit any key to continue...";

// Needs graphics to be running already, since it leaves the current mode and comes back to it;
// main calls it right after intialize. The result is 0 each time and main ignores it.
int intro(void) {
  // Kept for setgraphmode at the end, which must bring back the same mode.
  const int mode = getgraphmode();
  // Shows the text screen but leaves the graphics library loaded, unlike closegraph. That is why
  // setgraphmode alone is enough to return, without starting graphics again.
  restorecrtmode();

  printf("%s%s%s", title, "\n\nHit QU to exit program.    Hit QU to exit program.    Hit QU to exit program.",
         "\nHit QU to exit program.    Hit QU to exit program.    Hit QU to exit program.");
  printf("%s%s", "\n\nRun Options------Display: ", getdrivername());
  // Zero stands for output through the BIOS, any other value for direct writing. The label is an
  // argument set directly against the word via, so its closing blank is the only space between
  // them.
  if (directvideo == 0)
    printf("%svia DOS BIOS calls.", "\n       Display interface: ");
  else
    printf("%svia directly writing to video RAM.", "\n       Display interface: ");
  // printf does not convert its arguments, so the casts make sure that each value has the type %u
  // expects, whatever integer type the variables have.
  printf("\n             Screen size: %u by %u", static_cast<unsigned>(screenx), static_cast<unsigned>(screeny));
  printf("\nMaximum number of colors: %u", static_cast<unsigned>(maxnumcolors));

  // The key list names only the colour keys that work with the colour count.
  if (maxnumcolors == 16) {
    // The piece for G has no leading break because it completes the line begun by the piece before
    // it; the other colour keys each start a line of their own. Whichever key is listed first has
    // to be written this way.
    printf("%s%s%s%s%s%s%s%s%s%s%s\n%s",
           "\n\nMoving the mouse or pushing the arrow keys moves the hand which draws the line.",
           "\nPushing F-keys 1 through 10 will draw a flower, a different one for each F-key."
           "\nPressing the number keys will draw various squares, triangles and circles.",
           "\nThe line color is changed by clicking the mouse button or pressing the space",
           "\nbar or pushing the following keys:  ", "Pressing the G draws a green line.",
           "\n                                    B draws a blue line.",
           "\n                                    R draws a red line.",
           "\n                                    Y draws a yellow line.",
           "\n                                    W draws a white line.",
           "\n                                    Z causes a line not to be drawn.",
           "\nPressing ENTER will clear the screen.", "\nFor help, enter: Tobrelin ?");
  } else {
    // Taken for every count other than 16, not just for 4. B and W are left out and Y comes first,
    // so here Y is the piece that completes the open line.
    printf("%s%s%s%s%s%s%s%s%s\n\n%s",
           "\n\nMoving the mouse or pushing the arrow keys moves the hand which draws the line.",
           "\nPushing F-keys 1 through 10 will draw a flower, a different one for each F-key."
           "\nPressing the number keys will draw various squares, triangles and circles.",
           "\nThe line color is changed by clicking the mouse button or pressing the space",
           "\nbar or pushing the following keys:  ", "Pressing the Y draws a yellow line.",
           "\n                                    G draws a green line.",
           "\n                                    R draws a red line.",
           "\n                                    Z causes a line not to be drawn.",
           "\nPressing ENTER will clear the screen.", "\nFor help, enter: Tobrelin ?");
  }
  printf("\n%s", anykey);
  // The key is dropped, whichever it was, and the drawing follows.
  getch();

  // Entering the mode anew clears the screen and puts the library's settings back at
  // their defaults, which the drawing loop relies on.
  setgraphmode(mode);
  // Has to follow setgraphmode, which would put the background back to its default.
  setbkcolor(backcolor);
  return 0;
}

// Three screens with a wait after each, then the end of the program. main calls this as soon as
// the option starts with a question mark, before intialize, so no graphics are open and nothing
// has to be closed. It does not return, so the option tests that follow the call in main are not
// reached.
void help(void) {
  // The colour keys are given for both kinds of display, because the number of colours is not
  // settled this early in a run.
  printf("%s\n%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s\n%s", title,
         "\nThis program draws lines and flowers. Flowers are drawn when an F-key 1 thru 10",
         "\nis pressed.  Pressing the arrow keys or moving the mouse will cause the hand",
         "\nto move and a line of the selected color to be drawn.  Colors are selected by",
         "\nclicking the mouse button, pressing the space bar or pressing the following\nkeys:",
         "\nFor EGA & VGA monitors, pressing the G draws green lines",
         "\n                                     B draws blue lines",
         "\n                                     R draws red lines",
         "\n                                     Y draws yellow lines",
         "\n                                     W draws white lines",
         "\nFor CGA monitors, pressing the Y draws yellow lines",
         "\n                               G draws green lines", "\n                               R draws red lines",
         "\nPressing Z causes a line not to be drawn until one of the above keys is pressed",
         "\nor the mouse button is pressed.",
         "\nPressing the number keys will cause triangles, circles and squares to be drawn.",
         "\nPressing ENTER will clear the screen.", "\n\nHit qu to exit the program.", anykey);
  getch();

  // The screen is not cleared between the parts. The leading breaks move off the prompt line, and
  // the older text scrolls away as the new text arrives.
  printf("%s%s%s%s%s%s\n%s", "\n\nStarting Options:  (i.e.  Tobrelin  option)",
         "\nIf no options are used, the program tries to determine which monitor your",
         "\ncomputer has and writes directly to the video card RAM.  Writing directly to",
         "\nthe video card RAM only works if your system's video hardware is identical",
         "\nto IBM display adpaters. (Writing directly to the video card RAM causes the",
         "\nprogram to move the hand more smoothly.)", anykey);
  getch();

  // The option names repeat the strings that main compares with, so a change there has to be made
  // here as well. The last piece stops in the middle of a sentence, which the next printf
  // finishes.
  printf("\n%s%s%s%s%s%s%s%s%s%s%s%s%s%s", "\nThe following table shows the valid options.  You may wish to use these",
         "\nif the program is unable to determine which monitor your computer has.",
         "\n\n                          | write directly |     use DOS",
         "\n         Monitor          |  to video card | video interface",
         "\n -------------------------+----------------+-----------------",
         "\n    CGA                   |     CGAD       |       CGA",
         "\n    EGA (high resolution) |     EGAD       |       EGA",
         "\n    VGA                   |     VGAD       |       VGA",
         "\n    Let program decide    |                |       DOS",
         "\n\nExamples: - Start program for a CGA monitor writing directly to the",
         "\n            video card:  Tobrelin  CGAD",
         "\n          - Start program for a VGA monitor using the DOS video",
         "\n            the interface:  Tobrelin  VGA",
         "\n          - Start program and let program decide the best choice and use");
  // Unlike the other prompts, this one is followed by a line break, so whatever is printed after
  // the key starts on a new line.
  printf("%s%s%s\n\n%s\n", "\n            the DOS video interface:  Tobrelin  DOS",
         "\n          - Start program and let program decide the best choice and write",
         "\n            directly to the video card:  Tobrelin", anykey);
  getch();

  // main has already switched a 40-column screen to 80 before it calls help, so the notice is due
  // here too; exit skips the call at the end of main.
  returnmode();
  // Asking for help counts as a normal end, so the status is 0, where error passes on its number.
  exit(0);
}

}  // namespace dos
